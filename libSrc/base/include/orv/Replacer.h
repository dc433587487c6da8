#pragma once

#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace orv {

// Fills references written as "$(NAME)" from the parts of one file (O_PATH, O_DIR, O_FILE,
// O_SUFFIX, O_BASE), then from a derived class, then from the environment.
struct ORV_BASE_EXPORT Replacer
{
    explicit Replacer(const QFileInfo &file = QFileInfo());
    Replacer(const Replacer &) = default;
    Replacer(Replacer &&) = default;
    Replacer &operator=(const Replacer &) = default;
    Replacer &operator=(Replacer &&) = default;

    QString replace(const QString &text) const;

    // Fills each argument of an already split command on its own. File names come from outside:
    // a value holding quotes or blanks stays inside its argument and never adds arguments, which
    // it would if the whole command text were replaced first and split afterwards.
    QStringList replaceArguments(const QStringList &arguments) const;

    std::function<QString(const QString &)> keyMapper;
    QFileInfo fileInfo;

protected:
    virtual QString map_fileParts_to_val(const QString &name) const;
    virtual QString map_key_to_val(const QString &name) const;
    virtual QString map_key_to_environment_variables(const QString &name) const;

public:
    virtual ~Replacer();
};

ORV_BASE_EXPORT QString replaceEnv(const QString &text);
ORV_BASE_EXPORT QString replace_variables(const QString &text,
                                          std::function<QString(const QString &)> mapper);

// The process environment. Values are taken as UTF-8, this platform's encoding of it, with every
// double quote removed.
ORV_BASE_EXPORT QString getEnv(const QString &name);
ORV_BASE_EXPORT bool hasEnv(const QString &name);
ORV_BASE_EXPORT bool isEnv(const QString &name);
ORV_BASE_EXPORT void setEnv(const QString &name, const QString &value);
ORV_BASE_EXPORT std::map<QString, QString> getEnvironmentMap();
ORV_BASE_EXPORT void showVariables(const std::map<QString, QString> &map);

ORV_BASE_EXPORT bool is_running_inside_VM();
ORV_BASE_EXPORT unsigned int count_hardware_threads(unsigned int wanted);

} // namespace orv
