#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace orv {

// A map from name to value that only grows, guarded by one mutex so that any thread may register
// and look up. Entries are never removed or replaced, so references to them stay valid.
template<typename T>
class NamedRegistry
{
public:
    // The entry under name and whether this call made it.
    std::pair<const T *, bool> insert(const QString &name, const T &value)
    {
        QMutexLocker lock(&mutex);
        auto [it, made] = entries.emplace(name, value);
        return {&it->second, made};
    }

    const T *find(const QString &name) const
    {
        QMutexLocker lock(&mutex);
        auto it = entries.find(name);
        return it == entries.end() ? nullptr : &it->second;
    }

    std::vector<QString> keys() const
    {
        QMutexLocker lock(&mutex);
        std::vector<QString> out;
        out.reserve(entries.size());
        for (const auto &entry : entries)
            out.push_back(entry.first);
        return out;
    }

    // The first entry in key order that matches; null when none does.
    template<typename Pred>
    const T *findFirst(Pred matches) const
    {
        QMutexLocker lock(&mutex);
        for (const auto &entry : entries) {
            if (matches(entry.second))
                return &entry.second;
        }
        return nullptr;
    }

    const std::map<QString, T> &map() const { return entries; }

private:
    mutable QMutex mutex;
    std::map<QString, T> entries;
};

} // namespace orv
