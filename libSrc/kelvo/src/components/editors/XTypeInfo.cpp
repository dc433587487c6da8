#include <orv/XTypeInfo.h>

#include <orv/XOrvaneTypes.h>

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>

#include <map>

namespace orv {

namespace {

// Program widgets by number. The numbers are random, so that a number read from a file names
// a widget of this process only by a chance of one in 2^64; gone widgets leave with the next
// addition.
class WidgetTable
{
public:
    static WidgetTable &instance()
    {
        static WidgetTable table;
        return table;
    }

    unsigned long long keep(QWidget *widget)
    {
        QMutexLocker lock(&mutex);
        for (auto it = widgets.begin(); it != widgets.end();)
            it = it->second.isNull() ? widgets.erase(it) : std::next(it);
        unsigned long long number = 0;
        do {
            number = QRandomGenerator::system()->generate64();
        } while (number == 0 || widgets.count(number));
        widgets.emplace(number, QPointer<QWidget>(widget));
        return number;
    }

    QWidget *find(unsigned long long number)
    {
        QMutexLocker lock(&mutex);
        const auto it = widgets.find(number);
        return it == widgets.end() ? nullptr : it->second.data();
    }

private:
    QMutex mutex;
    std::map<unsigned long long, QPointer<QWidget>> widgets;
};

} // namespace

XTypeInfo::XTypeInfo()
{
    setBool(QStringLiteral("autoLabel"), true);
}

XTypeInfo::~XTypeInfo() = default;

XNode *XTypeInfo::createSeparator()
{
    return createNode(QStringLiteral("Separator"), QString(), nullptr);
}

Attr *XTypeInfo::createUserDefined(QWidget *widget, const QString &name, const QString &label,
                                   const QString &toolTip)
{
    auto *attr = new Attr;
    attr->setType(QStringLiteral("Attr"));
    if (!name.isEmpty())
        attr->setName(name);
    if (widget)
        attr->setString(QStringLiteral("_pointer_x_"),
                        QString::number(WidgetTable::instance().keep(widget)));
    attr->setString(QStringLiteral("type"), QStringLiteral("userDefined"));
    if (!label.isEmpty())
        attr->setString(QStringLiteral("label"), label);
    if (!toolTip.isEmpty())
        attr->setString(QStringLiteral("toolTip"), toolTip);
    if (widget && !toolTip.isEmpty())
        widget->setToolTip(QString(toolTip).replace(QLatin1Char('|'), QLatin1Char('\n')));
    // A name this description holds already is refused (with an ERROR line).
    if (!addNode(attr, false)) {
        delete attr;
        return nullptr;
    }
    return attr;
}

QWidget *XTypeInfo::userDefinedWidget(const QString &number)
{
    if (number.isEmpty())
        return nullptr;
    bool ok = false;
    const unsigned long long n = number.toULongLong(&ok, 10);
    return ok ? WidgetTable::instance().find(n) : nullptr;
}

} // namespace orv
