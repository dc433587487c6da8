#pragma once

// A preview built and shown for a test; the fixture holds its widgets, as the application's
// panel would.

#include <orv/XEventListener.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <vector>

namespace orvtest {

template<typename P>
struct ShownPreview
{
    explicit ShownPreview(QSize size)
    {
        preview.ini();
        preview.widget_preview()->resize(size);
        preview.widget_preview()->show();
        QCoreApplication::processEvents();
    }
    ~ShownPreview()
    {
        preview.close_preview();
        delete preview.widget_preview();
    }

    P preview;
};

// A preview that loads in the background and reports the end through a list of its own.
template<typename P>
struct LoadingPreview : ShownPreview<P>
{
    using LoadedList = orv::XEventListener<std::function<void(bool)>>;

    LoadingPreview(LoadedList P::*list, QSize size)
        : ShownPreview<P>(size)
    {
        (this->preview.*list) += [this](bool ok) {
            results.push_back(ok);
        };
    }

    // What the load begun last gave; false when nothing came within ms.
    bool waitLoaded(int ms = 20000)
    {
        const size_t before = results.size();
        QElapsedTimer t;
        t.start();
        while (results.size() == before && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return results.size() > before && results.back();
    }

    std::vector<bool> results;
};

} // namespace orvtest
