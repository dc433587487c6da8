/*
 * Keeps a keyed map that threads may set and read but that changes in the GUI thread. A set made
 * there is stored at once; one from another thread is handed over to it. Both paths end in store,
 * which writes under the mutex and then tells the listeners if they are switched on.
 */
#pragma once

#include <orv/AbstractProperties.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XEventListener.h>

#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <functional>

namespace orv {

// A key and its value.
template<typename KEY>
struct XOrvProperty
{
    KEY key;
    QVariant value;
};

// Properties set from any thread and applied in the GUI thread, where the listeners hear of them.
template<typename KEY>
class XProperties
{
public:
    // More sets than this within one millisecond count as a flood.
    static constexpr unsigned long long floodLimit = 10;

    void setProperty(const KEY &key, const XOrvProperty<KEY> &property)
    {
        const unsigned long long now = getMilliseconds();
        const bool guiThread = QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread();
        // The first set in a new millisecond resets the count without being counted: from one
        // thread, the twelfth set reaches 11 and is the first above 10.
        if (now != lastMillisecond.exchange(now)) {
            countInMillisecond.store(0);
            warned.store(false);
        } else if (countInMillisecond.fetch_add(1) + 1 > floodLimit) {
            if (!warned.exchange(true))
                Logger::logFormatted<WARNING>(
                    "XProperties<KEY>::setProperty, more than 10 Properties/Millisecond ! -  sleep "
                    "for 100 ms now");
            // The GUI thread never sleeps; another thread is slowed down.
            if (!guiThread)
                xSleep(100);
        }
        if (guiThread) {
            if (AbstractProperties::isDebug())
                Logger::logFormatted<DEBUG>("XProperties::set, GUI thread");
            store(key, property);
            return;
        }
        if (AbstractProperties::isDebug())
            Logger::logFormatted<DEBUG>("XProperties::set, OTHER thread");
        // Key and property are captured by value, but this is a bare pointer: the object must
        // outlive the queued call.
        qt::run_in_Gui_Thread([this, key, property] { store(key, property); }, 0);
    }

    // An unknown key yields a default-constructed property with an invalid QVariant.
    XOrvProperty<KEY> property(const KEY &key) const
    {
        QMutexLocker lock(&mutex);
        return properties.value(key);
    }
    int size() const
    {
        QMutexLocker lock(&mutex);
        return properties.size();
    }

    // While false, values are stored silently and not announced afterwards.
    std::atomic<bool> fireListeners {false};
    XEventListener<std::function<void(XOrvProperty<KEY>)>> listeners;

private:
    void store(const KEY &key, const XOrvProperty<KEY> &property)
    {
        {
            QMutexLocker lock(&mutex);
            properties.insert(key, property);
        }
        // Fired after the lock is released, so a listener can call property() without deadlocking
        // on the non-recursive mutex.
        if (fireListeners.load())
            listeners.fire(XOrvProperty<KEY>(property));
    }

    QMap<KEY, XOrvProperty<KEY>> properties;
    mutable QMutex mutex;
    std::atomic<unsigned long long> countInMillisecond {0};
    std::atomic<unsigned long long> lastMillisecond {0};
    std::atomic<bool> warned {false};
};

} // namespace orv
