/*
 * Pins the built-in translation table: its keys, their order, and its German and Russian texts.
 * The table is read by a plain Qt XML reader in readTable(), by the framework's XNode parser, and
 * through the lookup xt(). partKeys is the expected list and is compared by position, so an entry
 * added to the table needs its key at the same place here. cleaned() takes out the indentation the
 * file may put after a line break, which would otherwise spoil the comparison. The last test has
 * to load the table with lang_ini() before it looks texts up, and it switches the language of the
 * whole process.
 */
#include "QtPrinters.h"

#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The keys of the built-in table, in its order; "\n" marks a line break.
const char *const partKeys[] = {
    "$ folders left out by the tree's filter",
    "$ left out by 'Text Files only'",
    "$ not searched (see log: Ctrl+L)",
    "&add",
    "&clear",
    "1 folder left out by the tree's filter",
    "1 folder cannot be read",
    "Add Bookmark",
    "ALT",
    "Apply",
    "Arguments",
    "Auto Wrap",
    "Back",
    "Bigger",
    "Bigger Font",
    "Bookmark",
    "Bookmarks [ Alt + b]",
    "Bottom Right",
    "Calculate checksum",
    "Cancel",
    "cannot be read",
    "Cannot rename file",
    "Choose display language",
    "Collapse Tree",
    "Comma separated Wildcard Patterns\nLike *bitmap*,MyFile*\n[ Alt+p ]",
    "Confirm quit",
    "Confirm quitting openWith",
    "Content",
    "Copy",
    "Copy Selection",
    "Copy all",
    "Wrap Lines",
    "Line Info",
    "Copy → Content Search",
    "Copy all to Clipboard",
    "Copy Application",
    "Copy Path to Clipboard",
    "Copy Filename to Clipboard",
    "Copy to Clipboard",
    "CTRL",
    "Custom Applications",
    "Cycle Previews",
    "Dark Theme",
    "Date",
    "Date + Size",
    "date range reversed: '$' is after '$'",
    "Date+Time",
    "Deep Info",
    "Delete",
    "Delete all Applications",
    "Delete all Bookmark",
    "Delete all History Items",
    "Delete Application",
    "Delete Bookmark",
    "Delete Bookmarks",
    "Delete File",
    "Do you really want to delete file ?",
    "Do you really want to delete directory ?",
    "Delete Directory",
    "Delete",
    "Cannot Delete Directory",
    "Cannot Delete File",
    "Delete History",
    "Delete History Item",
    "Delete,rename - not allowed",
    "Directories only",
    "Directory",
    "Do you really want to delete\nall Bookmarks ?",
    "Do you really want to delete\nall History Elements ?",
    "Edit Applications",
    "Edit Bookmark",
    "Edit Bookmarks",
    "Edit History Item",
    "Enabled",
    "Environment",
    "Error",
    "File",
    "File Extensions\nfor Text Files\nASCII + UTF8",
    "File Manager",
    "File Name NOT Pattern",
    "File Name Pattern",
    "File Size",
    "File size in bytes,kb,mb or gb [ Alt+s ]",
    "File Time Stamp",
    "Files",
    "Files capped at $ hits:$",
    "files-total:$ => $, files-match:$, match-total:$ - $ sec",
    "Filter",
    "Filter for Directory Tree",
    "Filter Strings inside File [ Alt+c ]",
    "folders cannot be read",
    "Font Size",
    "Font Size Hex Viewer",
    "Font Size Hex-View",
    "Font Size Hex-View",
    "Full Text Search - Multiple Parallel Tasks",
    "Orv Vireve -  Configuraton",
    "General",
    "Orvane Vireve Configuration",
    "Go backward one directory  [ Alt + left arrow ]\nRight click for context menu !",
    "Go forward one directory [ Alt + right arrow ]\nRight click for context menu !",
    "Go to parent directory  [ Alt + up arrow ]\nRight click for context menu !",
    "Go to root directory [ Alt + r ]",
    "Help",
    "Hidden Files ( .xy )",
    "Hide",
    "Hide to Tray Menu",
    "Hide to Tray Menu [ Alt + h ]",
    "No system tray: a hidden window could not be brought back, so it stays open.",
    "Hide/Show dot file names",
    "History Editor",
    "Hits",
    "Icon",
    "If enabled you will see [] Button",
    "Keep Terminal Window open",
    "Key Combination",
    "Language",
    "Line Info Pos",
    "max auto load (mb)",
    "Mouse Over Info",
    "Move Application down",
    "Move Application up",
    "Move Bookmark down",
    "Move Bookmark up",
    "Move History Item down",
    "Move History Item up",
    "Name",
    "New Application",
    "New Window",
    "not shown in the folder tree",
    "Nothing found",
    "Off",
    "OK",
    "Open with ...",
    "Open with Default Program",
    "Paragraph",
    "Path",
    "Pattern",
    "Pattern Selection Mode",
    "Properties",
    "Property Autoload",
    "Read-Only",
    "Refresh [ F5 ]",
    "Regular Expressions",
    "Remove Bookmark",
    "Rename",
    "Reset Application List",
    "Results",
    "Root Folder for Orvane Vireve",
    "Ruler",
    "Ruler for Text Viewer",
    "Scale Fonts + Icons",
    "Scaling",
    "Scope",
    "Scope of searching",
    "Search for Files and Contents",
    "select",
    "Select a Directory",
    "Select Icon",
    "Select Path",
    "Sentence",
    "Set to favorite filter",
    "Shell",
    "SHIFT",
    "Show",
    "Show Process Output",
    "Show/Hide Statusbar",
    "Size",
    "size '$' does not read: a number of bytes, or a number with kb, mb or gb",
    "size range reversed: '$' is larger than '$'",
    "Smaller",
    "Smaller Font",
    "Some options will work only after restart!\nDo you want to restart Orvane Vireve ?",
    "Status Bar",
    "stopped while listing the files",
    "stopped: $ of $ files searched",
    "Subdirectories",
    "Subdirs",
    "Terminal",
    "Test/Execute",
    "Text Bytes",
    "Text file extensions like txt,xml,html,... [ Alt+e ]",
    "Text Files",
    "Text Files only",
    "Text View",
    "Text Viewer Default Font Size",
    "Theme of Orvane Vireve",
    "Threads",
    "thumbs",
    "Thumbs ( Symbolic View )",
    "Time",
    "Time stamps supported: Before, After Between,... [ Alt+t ]",
    "Title",
    "Toggle Full Screen\nRight click close Window",
    "ToolTip",
    "Top Right",
    "Tree",
    "Tree Views (Normal, Details, No Tree)",
    "Tree: Details - Time Stamp and Size",
    "Tree: Mouse Over Info (Fullpath, Date+Size)",
    "Use Filter",
    "Use Root Folder",
    "Use Start Folder",
    "View",
    "View with ...",
    "Window",
    "Working Dir",
    "Wraps if 3 byte seq UTF8 detected",
    "Colorized search Layer\nMouse Click to make active\n[Ctrl] + Mouse Click to change color\n",
    "Copy → Search Field &1",
    "Copy → Search Field &2",
    "Web Search",
};

// One Message element of the table. The two lists run in parallel: codes[i] is the tag of the
// child whose text is raw[i].
struct Message
{
    QStringList codes;
    QStringList raw; // as the file holds them
};

// What the lookup compares: carriage returns and the blanks after each line feed dropped.
QString cleaned(QString text)
{
    // For example "File\r\n    Size" becomes "File\nSize". Blanks that do not follow a line feed
    // stay, so " Cancel" keeps its leading blank and remains a different key.
    text.remove('\r');
    // Static, so the pattern is compiled once and not for every text of the table.
    static const QRegularExpression indent(QStringLiteral("\n[ \t]+"));
    return text.replace(indent, QStringLiteral("\n"));
}

// Callers have to look at error before they use the result. A wrong structure gives an empty list,
// but malformed XML gives the messages read up to that point. On success error is not written, so
// it must be empty when passed in.
std::vector<Message> readTable(QString *error)
{
    QFile file(":/ov/lang/lang.xml");
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot open the resource";
        return {};
    }
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    // readNextStartElement() goes to the next child and returns false at the end of the current
    // element. That is why one loop for each level is enough, without counting depth.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("GUI")) {
        *error = "root is not GUI";
        return {};
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Message")) {
            *error = "a child other than Message: " + xml.name().toString();
            return {};
        }
        Message m;
        // readElementText() leaves the reader on the child's end tag, from where the loop finds
        // the next language. A tag nested inside a text is an XML error and shows up in hasError()
        // below.
        while (xml.readNextStartElement()) {
            m.codes << xml.name().toString();
            m.raw << xml.readElementText();
        }
        messages.push_back(m);
    }
    // The loops also end when the XML is malformed or cut off, since readNextStartElement()
    // returns false then too. This check tells such an end from the real one.
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Gives the first match, which matters for the keys that stand twice, and -1 when there is none.
// The key has to be passed in its cleaned form.
int indexOf(const std::vector<Message> &messages, const QString &key)
{
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // value(0) gives an empty string for a message without children, where raw[0] would reach
        // past the end of the list.
        if (cleaned(messages[i].raw.value(0)) == key)
            return int(i);
    }
    return -1;
}

} // namespace

TEST(LanguageTable, KeysInTheirOrderWithEnglishGermanRussian)
{
    QString error;
    const std::vector<Message> messages = readTable(&error);
    // Has to come before the other checks, because after an XML error the list may be a mere
    // beginning of the table.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The loop below indexes partKeys with the positions of messages, so equal sizes keep it
    // within the array.
    ASSERT_EQ(messages.size(), std::size(partKeys));
    int german = 0;
    int russian = 0;
    QStringList russianEmpty;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const Message &m = messages[i];
        const QString key = QString::fromUtf8(partKeys[i]);
        SCOPED_TRACE(key.toStdString());
        // Stops the test when a language is missing, added or moved. The accesses to raw[0],
        // raw[1] and raw[2] below rely on it.
        ASSERT_EQ(m.codes, QStringList({"en", "de", "ru"}));
        EXPECT_EQ(cleaned(m.raw[0]), key);
        // Without a line break the key is stored exactly; with one, the file may indent.
        if (!key.contains('\n')) {
            // Stricter than the line above: cleaned() would hide a carriage return inside the key.
            EXPECT_EQ(m.raw[0], key);
        }
        german += m.raw[1].isEmpty() ? 0 : 1;
        if (m.raw[2].isEmpty())
            russianEmpty << key;
        else
            ++russian;
        // Placeholders, accelerators and line breaks survive translation.
        for (const QString &t : {m.raw[1], m.raw[2]}) {
            // A translation may be empty, and the lookup then gives the English text. Such a text
            // has no placeholders to compare.
            if (t.isEmpty())
                continue;
            // Compares the number, not the places, as word order differs between languages. The
            // key that begins with "files-total:" holds five '$', so each of its translations
            // needs five.
            EXPECT_EQ(t.count('$'), key.count('$'));
            // The '&' counts the same way whether it marks an accelerator, as in "&add", or a
            // numbered argument, as in "Copy → Search Field &1".
            EXPECT_EQ(t.count('&'), key.count('&'));
            EXPECT_EQ(cleaned(t).count('\n'), key.count('\n'));
            EXPECT_NE(cleaned(t), QString()) << "not blank";
        }
    }
    // The three numbers belong together: 209 filled Russian texts and 3 empty ones make 212
    // messages, so 212 German texts mean that no German one is empty. A new entry changes these
    // totals.
    EXPECT_EQ(german, 212);
    EXPECT_EQ(russian, 209);
    EXPECT_EQ(russianEmpty, QStringList({"Text Bytes", "View", "Window"}));
}

TEST(LanguageTable, TellingRowsAndLookupCases)
{
    QString error;
    const std::vector<Message> messages = readTable(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    struct Row
    {
        const char *en, *de, *ru;
    };
    // The test above counts texts and placeholders but does not read the words. These rows compare
    // actual translations and so notice swapped languages or a wrong encoding.
    const Row rows[] = {
        {"Bookmark", "Lesezeichen", "Закладки"},
        {"Cancel", "Abbruch", "Отменить"},
        {"History Editor", "Historien Editor", "Редактор записей в истории"},
        {"Language", "Sprache", "Язык"},
        {"Choose display language", "Sprachauswahl", "Выберите язык отображения"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.en);
        const int i = indexOf(messages, QString::fromUtf8(r.en));
        // indexOf() gives -1 for an unknown key, which must not be used as an index below.
        ASSERT_GE(i, 0);
        EXPECT_EQ(messages[i].raw[1], QString::fromUtf8(r.de));
        EXPECT_EQ(messages[i].raw[2], QString::fromUtf8(r.ru));
    }

    // The two keys that stand twice.
    for (const char *twice : {"Delete", "Font Size Hex-View"}) {
        // Counted by hand because indexOf() stops at the first match and could not show a second
        // one.
        int n = 0;
        for (const Message &m : messages)
            n += cleaned(m.raw[0]) == QString::fromUtf8(twice) ? 1 : 0;
        EXPECT_EQ(n, 2) << twice;
    }
    // A key with line breaks is stored with indented continuation lines.
    const int wrapped = indexOf(messages, "File Extensions\nfor Text Files\nASCII + UTF8");
    ASSERT_GE(wrapped, 0);
    // indexOf() found the entry by its cleaned text, yet the raw text differs. So the file really
    // holds a case that needs the cleaning.
    EXPECT_NE(messages[wrapped].raw[0], "File Extensions\nfor Text Files\nASCII + UTF8");
    // The trailing line break of the last multi-line key is part of it.
    EXPECT_GE(indexOf(messages,
                      "Colorized search Layer\nMouse Click to make active\n[Ctrl] + "
                      "Mouse Click to change color\n"),
              0);
}

// The framework's own reader sees the same texts, special characters included.
TEST(LanguageTable, FrameworkReaderAgrees)
{
    // root owns the whole tree, while the list below holds plain pointers into it. They are valid
    // as long as root lives.
    std::unique_ptr<orv::XNode> root(orv::XNode::parseFile(QStringLiteral(":/ov/lang/lang.xml")));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getType(), "GUI");
    const std::vector<orv::XNode *> messages = root->children_by_Type("Message");
    ASSERT_EQ(messages.size(), std::size(partKeys));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // The English text is the first child, and it serves as the key.
        const orv::XNode *en = messages[i]->nodeAt(0);
        ASSERT_TRUE(en);
        EXPECT_EQ(en->getType(), "en");
        // The text is cleaned here as well, because the indentation of continuation lines belongs
        // to the element's text.
        EXPECT_EQ(cleaned(en->getText()), QString::fromUtf8(partKeys[i]));
    }
}

// The table as the program uses it: set up as the application's start does, then looked up
// through the framework's translation.
TEST(LanguageTable, LookupThroughTheFramework)
{
    // The flag and the path are set before lang_ini(), which reads the table and works with what
    // it finds set.
    orv::XNode::atomicWriteFullEmptyTags.store(true);
    orv::XTools::set_lang_path(":/ov/lang/lang.xml");
    ASSERT_TRUE(orv::XTools::lang_ini(true));
    // The codes come back sorted, not in the file's order of en, de, ru.
    EXPECT_EQ(orv::XTools::get_ar_lang(), (std::vector<QString> {"de", "en", "ru"}));

    struct Row
    {
        const char *lang;
        QString text;
        QString expected;
        const char *why;
    };
    // An unknown text, a key that differs by one blank and an empty translation all give back the
    // text that was asked for. So a gap in the table shows English and not an empty label.
    const Row rows[] = {
        {"de", "Cancel", "Abbruch", "a plain key"},
        {"ru", "Language", "Язык", "Russian"},
        {"de", "No such text here", "No such text here", "unknown texts stay"},
        {"ru", "View", "View", "an empty translation gives the English text"},
        {"de", " Cancel", " Cancel", "without a line break the key must match exactly"},
        {"de", "Delete", "Löschen", "of two alike the first filled one"},
        {"de", "&add", "&Hinzufügen", "an accelerator"},
        {"de", "File Extensions\nfor Text Files\nASCII + UTF8",
         "Dateiendungen\nfür Textdateien\nASCII + UTF8", "indented continuation lines"},
        {"ru",
         "Colorized search Layer\nMouse Click to make active\n[Ctrl] + Mouse Click to change "
         "color\n",
         "Цветной слой поиска\nЩелчок мыши делает его активным\n[Ctrl] + щелчок мыши меняет "
         "цвет\n",
         "a key that ends with a line break"},
        {"en", "Cancel", "Cancel", "English"},
    };
    // The language is one value for the whole process, so it is kept here and set again after the
    // loop for the tests that follow.
    const QString saved = orv::XTools::lang;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Set anew for every row, as the rows change between the languages. An unavailable one
        // stops the test here, not with a misleading difference in the text.
        ASSERT_TRUE(orv::XTools::set_lang(r.lang));
        EXPECT_EQ(orv::xt(r.text), r.expected);
    }
    orv::XTools::set_lang(saved);

    // The user's copy written beside the configuration holds the same table.
    const QString copy = orv::XTools::get_absolute_config_file_path("lang.xml").absoluteFilePath();
    // No line of this test writes the copy directly. It comes from lang_ini(true) above, so this
    // part has to stay behind that call.
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int messages = 0;
    if (xml.readNextStartElement() && xml.name() == QLatin1String("GUI")) {
        while (xml.readNextStartElement()) {
            messages += xml.name() == QLatin1String("Message") ? 1 : 0;
            // Steps over the language children. Without it the next readNextStartElement() would
            // go down into the message and not on to its neighbour.
            xml.skipCurrentElement();
        }
    }
    // Malformed XML ends the loop quietly, so the count alone would not name the cause. A root
    // other than GUI is no XML error, but it leaves the count at 0 and fails the check below.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(messages, int(std::size(partKeys)));
}
