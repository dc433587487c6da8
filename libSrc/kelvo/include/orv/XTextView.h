#pragma once

#include <orv/BaseGuiString.h>
#include <orv/MouseOverMark.h>
#include <orv/RendererText.h>
#include <orv/XEventListener.h>
#include <orv/XGrowable.h>
#include <orv/XRamLayer.h>
#include <orv/XUniformListView.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QString>

#include <functional>

class QKeyEvent;
class QTimer;

namespace orv {

class XMenu;
struct XLineInfo;

namespace viewText {

class XTextViewModel;

// The active hit mark of a search layer: layer id and mark index, -1 for none.
struct ORV_KELVO_EXPORT XActiveMark
{
    int layer = -1;
    int index = -1;
    bool isValid() const { return layer >= 0 && index >= 0; }
    QString toString() const;
};

// One search of a text preview: its text, the content filter's scope and a colour.
struct ORV_KELVO_EXPORT SearchParameter
{
    QString sSearch;
    int scope = 0;
    QColor color;
    bool flag = false;
    QString toString() const;
};

// A text file of any size as rows of its lines' pieces, with hit marks painted behind the text.
// Every position, the selection and every mark are UTF-8 byte offsets into the whole text. Files
// are mapped and cut into rows on a worker; the rows appear when the cut is installed on the GUI
// thread and listenerFileLoaded fires.
class ORV_KELVO_EXPORT XTextView : public XUniformListView, public BaseGuiString
{
    Q_OBJECT

public:
    XTextView();
    ~XTextView() override;

    // True once the load has begun (files up to a few MiB are loaded at once): act on the text
    // from listenerFileLoaded. Empty or missing paths answer false at once. While a file loads on
    // a worker the text before stays in sight, without the search layers: their marks are laid
    // for the file to come.
    bool loadFile(const QString &path, bool detectWrap);
    void setText(const QString &text, bool deleteOld);
    void close_file();
    void setModelTextView(XTextViewModel *model, bool deleteOld);
    XTextViewModel *getTextViewModel() const;
    // Re-cuts the rows for the wrap setting and the width; a big file is cut on a worker.
    void reset_model();
    void setWrap(bool on);
    bool isWrap() const { return wrap; }
    void setFont(const QFont &font);
    XTextView *set_args(const QString &text, XGrowable growable, unsigned int fontSize,
                        bool standardSelection);
    void scrollToRow(int row) override;
    void scrollToRam(const find::XRam &mark);
    void calc_mark_viewport(const XTextViewModel *model, find::XRam &out) const;
    void on_update_mark_viewport();
    int ram_pos_from_mouse(const XMouseEvent &event, QChar &ch);
    void set_standard_selection_behaviour(int category);
    void set_selection_1_to_invalid();
    QString getSelectedText(unsigned int index);
    bool hasSelectedText(unsigned int index) const;
    QString textFromMarkRam(const find::XRam &mark);
    QString getText(unsigned int limit);
    const XLineInfo &lineInfoFromRamPos(unsigned int pos) const;
    int count_lines() const;
    int count_real_lines() const;
    QColor selection_color() const { return selectionColor; }
    void set_selection_color(const QColor &color) { selectionColor = color; }
    bool isMultiSelect() const { return multiSelect; }
    void setMultiSelect(bool on) { multiSelect = on; }
    bool isDirectSelectFind() const { return directSelectFind; }
    void setDirectSelectFind(bool on) { directSelectFind = on; }
    void showInfo(unsigned int indent) const;
    // Whether a load or a re-cut is running on a worker.
    bool isBusy() const { return busy > 0; }
    // From the start of a file's load on a worker until its rows (or another text) are in; also
    // after such a load failed, while the text before is still shown.
    bool isTextPending() const { return !renderer.searchLayersShown; }
    // Files up to this many bytes are loaded at once; a setting for tests and the benchmark.
    static void setSyncLoadLimit(quint64 bytes);

    RendererText renderer;
    XEventListener<std::function<void(const MouseOverMark &)>> listenerMouseOverMark;
    XEventListener<std::function<void(const find::XRam &)>> listenerViewport;
    XEventListener<std::function<void(const find::XRam &)>> listenerSelection;
    XEventListener<std::function<void(const XActiveMark &)>> listenerActiveMark;
    XEventListener<std::function<void(XTextView *)>> listenerFileLoaded;
    XEventListener<std::function<void(XTextView *)>> listenerModelReset;
    XEventListener<std::function<void(const QString &)>> listenerRowText;

protected:
    int sizeHintForRow(int row) const override;
    void set_string(const QString &text) override;
    QString get_string() const override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

    void on_mouse_press(const XMouseEvent &e);
    void on_mouse_drag(const XMouseEvent &e);
    void on_mouse_release(const XMouseEvent &e);
    void on_roll_over(const XMouseEvent &e);
    void onMouseEnter(bool entered);
    void on_standard_context_menu();

    // The menu of on_standard_context_menu without running it; the caller owns it.
    XMenu *buildStandardContextMenu();

private:
    void zoom(bool forward);
    void installLoaded(XTextViewModel *model, bool detectWrap);
    void selectTo(const XMouseEvent &e);
    // The byte position of the character under the mouse and, in bytes, how long it is.
    int charUnderMouse(const XMouseEvent &e, QChar &ch, int &bytes);
    void finishReset(bool ok);
    // The selection mark of the standard selection behaviour, null without it.
    find::XRam *selectionMark();
    // The selection, once drawn, is also what a middle click pastes.
    void offerSelection();
    // The keyboard's cursor: the current row, moved without scrolling.
    void setCursorRow(int row);
    // Where the cursor stands in the text: the start of its row, or the text's end.
    qint64 cursorByte();
    // A key that moves the cursor's row; with Shift it selects from where the keys began to.
    void moveCursorByKey(QKeyEvent *event, bool up);

    bool wrap = false;
    bool pressed = false;
    find::XRam selectionRange;
    int anchor = -1;
    bool multiSelect = false;
    bool directSelectFind = true;
    QColor selectionColor;
    // Rises with every new model or load: a worker's result for an older one is dropped.
    quint64 generation = 0;
    // Rises with every re-cut and every new model: only the newest re-cut is installed.
    quint64 resetTicket = 0;
    int busy = 0;
    QTimer *resizeTimer = nullptr;
    // Where a selection by keys began, -1 while none is made.
    qint64 keyAnchor = -1;
    // The cursor stands past the last row's text: Down on the last row or End with Shift.
    bool cursorAtEnd = false;
    // What the press alone selected: a release elsewhere makes a selection of the mouse.
    find::XRam pressRange;
    // Where the cursor's row starts in the text, kept over a re-cut of the rows; -1 for none.
    qint64 cursorKept = -1;

    friend class XTextViewTestAccess;
};

} // namespace viewText
} // namespace orv
