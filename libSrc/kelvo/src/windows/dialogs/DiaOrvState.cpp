/*
 * Presents the outcome of a program start: its parameters, its log messages and its error messages
 * with the exit code. The constructor leaves the dialog empty, and setInfos builds the content, so
 * it has to run before the dialog is shown. Sections without data are left out, both on screen and
 * in the plain text that the Copy button puts on the clipboard. That text is built from the data
 * given to setInfos, not read back from the widgets.
 */
#include <orv/DiaOrvState.h>

#include <orv/ExitCodes.h>
#include <orv/Kernel.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XListBox.h>
#include <orv/XMainPanel.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QClipboard>
#include <QSize>

namespace orv {

namespace {

const QSize iconSize(16, 16);

// The list is created without a parent; the caller hands it to a panel with add.
XListBox *messageList(const QStringList &messages)
{
    auto *list = new XListBox;
    list->setFont(XTools::getMonoFont(12));
    list->addItems(messages);
    return list;
}

QString errorCaption(int errorCode)
{
    // The number goes in first: it cannot contain a place marker, so the second arg finds only %2
    // left to replace.
    return QStringLiteral("Log Error Messages - Error Code:%1 - %2")
        .arg(errorCode)
        .arg(exitOrvErrorCodeToString(errorCode));
}

} // namespace

DiaOrvState::DiaOrvState()
    : XDialog(nullptr)
{ }

DiaOrvState::~DiaOrvState() = default;

QString DiaOrvState::orvType()
{
    return QStringLiteral("DiaOrvState");
}

// Call this once per dialog, since each call creates a main panel and a full set of widgets.
// errorCode is displayed only if there are error messages, because it appears nowhere but in their
// caption.
void DiaOrvState::setInfos(const StartTestParameter &parameters, const QStringList &logMessages,
                           const QStringList &errorMessages, int errorCode)
{
    XMainPanel *content = create_main_panel(Qt::Vertical);
    content->createLabelLineEdit(QStringLiteral("Program:"), 80, parameters.program, true)
        ->setMinimumWidth(400);
    content->createLabelLineEdit(QStringLiteral("Command:"), 80, parameters.command, true);
    if (!parameters.items.empty()) {
        // Items are joined into one line, each followed by a space: the pairs a=1 and b=2 give
        // "--a 1 --b 2 ", with the last space kept.
        QString line;
        for (const CommandLineItem &item : parameters.items)
            line +=
                QStringLiteral("--") + item.key + QLatin1Char(' ') + item.value + QLatin1Char(' ');
        content->createLabelLineEdit(QStringLiteral("Parameter:"), 80, line, false);
    }
    if (!logMessages.isEmpty()) {
        content->createLine(false, 2, QColor(Qt::darkGreen));
        content->createLabel(QStringLiteral("Log Messages:"), false);
        XListBox *list = content->add(messageList(logMessages), true);
        // The log takes spare room in both directions, while the error list further down is held
        // to a height of 70.
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (!errorMessages.isEmpty()) {
        content->createLine(false, 2, QColor(Qt::darkGreen));
        XPanel *row = content->createPanelHorizontal(false);
        row->setSpacing(0);
        row->setMargins(0, 0, 0, 0);
        row->createLabel(errorCaption(errorCode), false);
        row->createSpacer();
        XListBox *list = content->add(messageList(errorMessages));
        list->setMaximumHeight(70);
        // Only the horizontal policy changes; the vertical one is read back and set again as it
        // was.
        list->setSizePolicy(QSizePolicy::Expanding, list->sizePolicy().verticalPolicy());
        // Black reads on both reds; the style's own text colour need not.
        list->setStyleSheet(QStringLiteral("QListWidget::item {background-color: "
                                           "#F78181; color: black;}QListWidget::item:selected "
                                           "{background-color: red; color: black;}"));
    }
    // With neither list present nothing else would fill the height, so a spacer keeps the button
    // row at the bottom.
    if (logMessages.isEmpty() && errorMessages.isEmpty())
        content->createSpacer();

    content->createLine(false, 2, QColor(Qt::darkGreen));
    XPanel *buttons = content->createPanelHorizontal(false);
    buttons->createSpacer();
    // The handler below captures copies of the arguments, because they are references that may be
    // gone by the time the button is clicked.
    XButton *copy = buttons->createButton(QStringLiteral("Copy"), QString());
    copy->setImageIcon(QStringLiteral(":/res/icons/clipboard.png"), iconSize);
    *copy = [this, parameters, logMessages, errorMessages, errorCode] {
        copyToClipboard(parameters, logMessages, errorMessages, errorCode);
    };
    XButton *ok = buttons->createButton(QStringLiteral("OK"), QString());
    ok->setImageIcon(QStringLiteral(":/res/icons/ok-apply.png"), iconSize);
    ok->setDefault(true);
    *ok = [this] {
        accept();
    };
    setWidgetFirstFocus(ok);
}

// Builds the report line by line, each ending in a newline. Program "p", command "c" and one item
// a=1 without messages give "Program:p", "Command:c", "Parameter:" and "  --a 1".
QString DiaOrvState::reportText(const StartTestParameter &parameters,
                                const QStringList &logMessages, const QStringList &errorMessages,
                                int errorCode)
{
    const QString rule(26, QLatin1Char('-'));
    QString text = QStringLiteral("Program:") + parameters.program + QLatin1Char('\n');
    text += QStringLiteral("Command:") + parameters.command + QLatin1Char('\n');
    if (!parameters.items.empty()) {
        text += QStringLiteral("Parameter:\n");
        for (const CommandLineItem &item : parameters.items)
            text += QStringLiteral("  --") + item.key + QLatin1Char(' ') + item.value
                + QLatin1Char('\n');
    }
    if (!logMessages.isEmpty()) {
        text += rule + QStringLiteral("\nLog Messages:\n");
        for (const QString &line : logMessages)
            text += line + QLatin1Char('\n');
    }
    if (!errorMessages.isEmpty()) {
        // The caption is the one used in the dialog, so the code and its text read the same in
        // both places.
        text += rule + QLatin1Char('\n') + errorCaption(errorCode) + QLatin1Char('\n');
        for (const QString &line : errorMessages)
            text += line + QLatin1Char('\n');
    }
    return text;
}

void DiaOrvState::copyToClipboard(const StartTestParameter &parameters,
                                  const QStringList &logMessages, const QStringList &errorMessages,
                                  int errorCode)
{
    QApplication::clipboard()->setText(
        reportText(parameters, logMessages, errorMessages, errorCode));
}

} // namespace orv
