/*
 * Tests the main form Window with GoogleTest driving live Qt widgets, and relies on a QApplication
 * instance for event processing and grabbing. Each test gets a freshly built window after SetUp
 * resets the shared globals File_Path and init_dir. A table of expected widgets checks each
 * widget's class, parent, text, geometry, exact style sheet, font and creation order. Later tests
 * cover the starting selector and radio states, the fixed size, the two grid radio pairs, the
 * read-only lines and the painted panels. BrowseFile is checked through both an injected
 * openFileDialog and the real QFileDialog, and update_message is checked when called from a worker
 * thread.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <future>
#include <optional>

#include "app/globals.h"

// Readable failure messages for the Qt values compared below.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// QSize failures print as width x height, for example 1024x750 in the fixed-size test.
void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}

namespace app {
namespace {

// Expected texts, written out in full so that a slip in the window's own copy shows.
const QString kSelector5 =
    "QComboBox{border-radius : 5px ;border : 1px solid #bebebe;background-color: "
    "white;selection-background-color: white;padding: 0 0 0 5px}QComboBox::drop-down{"
    "subcontrol-origin: padding;subcontrol-position: top right;width: 30px;border-left-width: "
    "0px;border-left-color: darkgray;border-left-style: solid;border-top-right-radius: "
    "3px;border-bottom-right-radius: 3px;background-color: #f2f2f2;}QComboBox::down-arrow{"
    "image: url(./img/DropDown_logo.png);width: 15px;height: 15px;}QListView{selection-color: "
    "black;background-color: #F2F2F2;selection-background-color: white;padding: 5px ;}";
// replace works in place, so it runs on a copy of the const kSelector5. Only the QComboBox block
// ends in "padding: 0 0 0 5px}", because QListView's "padding: 5px ;}" does not match, so that one
// padding becomes 10px.
const QString kSelector10 =
    QString(kSelector5).replace("padding: 0 0 0 5px}", "padding: 0 0 0 10px}");
const QString kGrey =
    "QPushButton{background-color : #949494;color: white;border-radius : 5px;font: 8pt "
    "Arial;}QPushButton::pressed{background-color : red;}QPushButton::hover{background-color : "
    "#004b8c;}";
// Only the normal background changes, from #949494 to #036cb6; the red pressed and #004b8c hover
// colours stay as in kGrey.
const QString kBlue = QString(kGrey).replace("#949494", "#036cb6");
const QString kEntry =
    "QLineEdit{border-radius : 5px ;border : 1px solid #b8b8b8;background-color: white;padding: "
    "0 0 0 10px;font: Italic;}";
// The style sheets are compared as exact strings, so the space after "background-color:" matters:
// l3 and l8 use the tight form below, and the other dark labels use this one.
const QString kDark = "color: white; background-color: #252525;";
const QString kDarkTight = "color: white; background-color:#252525;";
const QString kRadio =
    "QRadioButton{background-color : #252525;color: white;}QRadioButton::indicator:checked{}";
const QString kMessage =
    "QLineEdit{border-radius : 10px ;border : 1.5px white;background-color: #252525;color: "
    "#9a9a9a;font-style: Italic;}";

// A font expectation in which an empty family or a zero pointSize means that value is not checked.
// Bold, italic and letter spacing are always compared.
struct ExpectedFont {
    QString family;
    int pointSize;
    bool bold;
    bool italic;
    qreal letterSpacing;  // absolute pixels added between letters
};
// Bold heading font for l0; kFont1 is the plain form-label font with 2 px between letters.
const ExpectedFont kFont0{"source sans pro", 10, true, false, 0};
const ExpectedFont kFont1{"source sans pro", 9, false, false, 2};
// The grid labels' style sheets set 8 points over the shared label font.
const ExpectedFont kFont1Grid{"source sans pro", 8, false, false, 2};

// One row per window member. member names the row in failure traces. className must match the
// metaObject's name exactly. placeholder and readOnly are checked only when the widget is a
// QLineEdit. An empty font skips every font check.
struct WidgetCase {
    const char* member;
    QWidget* widget;
    const char* className;
    QString text;         // label/button text, or an entry's text
    QString placeholder;  // entries only
    QRect geometry;
    QString styleSheet;
    std::optional<ExpectedFont> font;
    bool readOnly = false;
};

// Picks the visible text by trying each widget type in turn; a combo box gives its current item,
// and any other type gives an empty string.
QString textOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return {};
}

class WindowTest : public ::testing::Test {
protected:
    // The globals are reset before the window is built, so no test sees a path or folder left over
    // from an earlier one; init_dir starts at the working directory, which the first BrowseFile
    // call is expected to open in.
    void SetUp() override {
        File_Path.clear();
        init_dir = QDir::currentPath();
        window = std::make_unique<Window>();
    }
    // Destroyed after each test, taking the window's child widgets with it.
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, WidgetsAreBuiltAsTheFormTableSays) {
    // Rows are listed in the order the widgets must be created, because the check after the loop
    // compares this order with the window's children.
    const std::vector<WidgetCase> cases = {
        {"logo_label",
         window->logo_label,
         "QLabel",
         "",
         "",
         {66, 90, 151, 62},
         "background-color: #036cb6;",
         {}},
        {"l0",
         window->l0,
         "QLabel",
         "KORVANE V22",
         "",
         {730, 103, 230, 32},
         "color: white; background-color: #036cb6;",
         kFont0},
        {"browse_button",
         window->browse_button,
         "QPushButton",
         "BROWSE",
         "",
         {815, 185, 95, 48},
         kGrey,
         {}},
        {"browse_entry",
         window->browse_entry,
         "QLineEdit",
         "",
         " Insert file",
         {120, 185, 685, 48},
         kEntry,
         ExpectedFont{"", 0, false, true, 0},
         true},
        {"l1", window->l1, "QLabel", "TITLE", "", {143, 270, 60, 32}, kDark, kFont1},
        {"title_entry",
         window->title_entry,
         "QLineEdit",
         "",
         "Type here",
         {200, 270, 710, 35},
         kEntry,
         {}},
        {"l2", window->l2, "QLabel", "X-LABEL", "", {120, 320, 75, 35}, kDark, kFont1},
        {"XLabel_entry",
         window->XLabel_entry,
         "QLineEdit",
         "",
         "Type here",
         {200, 320, 285, 35},
         kEntry,
         {}},
        {"l3", window->l3, "QLabel", "Y-LABEL", "", {545, 320, 75, 35}, kDarkTight, kFont1},
        {"YLabel_entry",
         window->YLabel_entry,
         "QLineEdit",
         "",
         "Type here",
         {625, 320, 285, 35},
         kEntry,
         {}},
        {"l4", window->l4, "QLabel", "Y-MIN", "", {142, 370, 75, 35}, kDark, kFont1},
        {"Ymin_entry",
         window->Ymin_entry,
         "QLineEdit",
         "",
         "Type here",
         {200, 370, 285, 35},
         kEntry,
         {}},
        {"l5", window->l5, "QLabel", "Y-MAX", "", {562, 370, 75, 35}, kDark, kFont1},
        {"Ymax_entry",
         window->Ymax_entry,
         "QLineEdit",
         "",
         "Type here",
         {625, 370, 285, 35},
         kEntry,
         {}},
        {"l6", window->l6, "QLabel", "PLOT-TYPE", "", {137, 450, 100, 35}, kDark, kFont1},
        {"Plot_types",
         window->Plot_types,
         "QComboBox",
         "Line",
         "",
         {245, 450, 100, 35},
         kSelector5,
         {}},
        {"l7", window->l7, "QLabel", "FIGURE-SIZE (X,Y)", "", {585, 450, 180, 35}, kDark, kFont1},
        {"Fig_size_x",
         window->Fig_size_x,
         "QComboBox",
         "10",
         "",
         {755, 450, 70, 35},
         kSelector5,
         {}},
        {"Fig_size_y",
         window->Fig_size_y,
         "QComboBox",
         "5",
         "",
         {835, 450, 70, 35},
         kSelector10,
         {}},
        {"l8", window->l8, "QLabel", "RESOLUTION", "", {120, 500, 117, 35}, kDarkTight, kFont1},
        {"Resolutions",
         window->Resolutions,
         "QComboBox",
         "100",
         "",
         {245, 500, 100, 35},
         kSelector10,
         {}},
        {"l9",
         window->l9,
         "QLabel",
         "X-GRID",
         "",
         {450, 500, 60, 32},
         "color: white; background-color: #252525;font: 8pt",
         kFont1Grid},
        {"X_grid_on", window->X_grid_on, "QRadioButton", "ON", "", {525, 500, 60, 32}, kRadio, {}},
        {"X_grid_off",
         window->X_grid_off,
         "QRadioButton",
         "OFF",
         "",
         {590, 500, 60, 32},
         kRadio,
         {}},
        {"l10",
         window->l10,
         "QLabel",
         "Y-GRID",
         "",
         {700, 500, 60, 32},
         "color: white; background-color: #252525;font: 8pt;",
         kFont1Grid},
        {"Y_grid_on", window->Y_grid_on, "QRadioButton", "ON", "", {775, 500, 60, 32}, kRadio, {}},
        {"Y_grid_off",
         window->Y_grid_off,
         "QRadioButton",
         "OFF",
         "",
         {840, 500, 60, 32},
         kRadio,
         {}},
        {"Run_button",
         window->Run_button,
         "QPushButton",
         "R U N",
         "",
         {433, 570, 200, 40},
         kBlue,
         {}},
        {"message_line",
         window->message_line,
         "QLineEdit",
         "Press Run after required entries are filled",
         "",
         {170, 615, 700, 35},
         kMessage,
         {},
         true},
        {"footer_label",
         window->footer_label,
         "QLabel",
         kFooterText,
         "",
         {320, 675, 650, 20},
         "QLabel { color : #444444; }",
         ExpectedFont{"Arial", 6, false, false, 0}},
    };

    for (const WidgetCase& c : cases) {
        SCOPED_TRACE(c.member);
        QWidget* w = c.widget;
        // A null member would crash the checks below, so ASSERT ends this test at that row.
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        // Each widget must be a direct child of the window, and not nested in a layout holder or
        // panel.
        EXPECT_EQ(w->parent(), window.get());
        EXPECT_EQ(textOf(w), c.text);
        // geometry() is relative to the parent, so these rectangles are window coordinates.
        EXPECT_EQ(w->geometry(), c.geometry);
        EXPECT_EQ(w->styleSheet(), c.styleSheet);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(e->placeholderText(), c.placeholder);
            EXPECT_EQ(e->isReadOnly(), c.readOnly);
        }
        // For browse_entry, ExpectedFont{"", 0, false, true, 0} checks only bold off, italic on
        // and zero spacing.
        if (c.font) {
            const QFont f = w->font();
            if (!c.font->family.isEmpty()) {
                EXPECT_EQ(f.family(), c.font->family);
            }
            if (c.font->pointSize != 0) {
                EXPECT_EQ(f.pointSize(), c.font->pointSize);
            }
            EXPECT_EQ(f.bold(), c.font->bold);
            EXPECT_EQ(f.italic(), c.font->italic);
            // A nonzero spacing must be absolute; otherwise the value 2 in kFont1 would be read as
            // a percentage, not as pixels.
            if (c.font->letterSpacing != 0) {
                EXPECT_EQ(f.letterSpacingType(), QFont::AbsoluteSpacing);
            }
            // Compared even when 0, so a stray spacing on an entry fails the test.
            EXPECT_EQ(f.letterSpacing(), c.font->letterSpacing);
        }
    }

    // Created in table order, each a direct child of the window.
    std::vector<QObject*> expected;
    // The expected order is the table order, with each grid button group placed right after its
    // OFF button.
    for (const WidgetCase& c : cases) {
        expected.push_back(c.widget);
        if (c.widget == window->X_grid_off) expected.push_back(window->X_grid_group);
        if (c.widget == window->Y_grid_off) expected.push_back(window->Y_grid_group);
    }
    std::vector<QObject*> created;
    // children() keeps creation order; only widgets and button groups are kept, so other child
    // objects do not disturb the comparison.
    for (QObject* child : window->children()) {
        if (child->isWidgetType() || qobject_cast<QButtonGroup*>(child)) created.push_back(child);
    }
    // Comparing the whole vectors catches a missing or extra widget as well as a swapped pair.
    EXPECT_EQ(created, expected);
}

TEST_F(WindowTest, OpensWithTheStartingForm) {
    // Visible without the test calling show(), so construction alone must show the window.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "KORVANE V22");
    EXPECT_EQ(window->styleSheet(), "background-color: #dddddd;");

    QStringList sizes;
    for (int n = 1; n <= 20; ++n) sizes << QString::number(n);
    // Index 9 of "1".."20" is "10" and index 4 is "5", which match the Fig_size_x and Fig_size_y
    // texts in the widget table.
    const struct {
        QComboBox* box;
        QStringList items;
        int current;
    } selectors[] = {
        {window->Plot_types,
         {"Line", "Point", "Bar", "Box", "Scatter", "Histogram", "WindRose"},
         0},
        {window->Fig_size_x, sizes, 9},
        {window->Fig_size_y, sizes, 4},
        {window->Resolutions,
         {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "1500", "2000",
          "2500", "3000"},
         0},
    };
    for (const auto& s : selectors) {
        SCOPED_TRACE(s.items.join(",").toStdString());
        QStringList items;
        for (int i = 0; i < s.box->count(); ++i) items << s.box->itemText(i);
        EXPECT_EQ(items, s.items);
        EXPECT_EQ(s.box->currentIndex(), s.current);
        // Not editable, so only the listed values can be chosen.
        EXPECT_FALSE(s.box->isEditable());
    }

    EXPECT_TRUE(window->X_grid_on->isChecked());
    EXPECT_TRUE(window->Y_grid_on->isChecked());
    // buttons() lists the members in the order they were added, ON before OFF.
    EXPECT_EQ(window->X_grid_group->buttons(),
              (QList<QAbstractButton*>{window->X_grid_on, window->X_grid_off}));
    EXPECT_EQ(window->Y_grid_group->buttons(),
              (QList<QAbstractButton*>{window->Y_grid_on, window->Y_grid_off}));

    EXPECT_EQ(window->browse_button->toolTip(), "Select a csv file");
    EXPECT_EQ(window->browse_button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window->Run_button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(window->logo_label->hasScaledContents());
    EXPECT_EQ(window->message_line->alignment(), Qt::AlignCenter);

    // The footer is one line of rich text: the blanks and entities around the bar, and
    // the team's name in italics.
    const QString footer = window->footer_label->text();
    // mightBeRichText only looks for markup, so the regex below pins the italic part.
    EXPECT_TRUE(Qt::mightBeRichText(footer));
    EXPECT_FALSE(footer.contains('\n'));
    EXPECT_TRUE(footer.contains("  &nbsp;&nbsp; |  &nbsp;&nbsp;  "));
    // The text must end with a run of tag-free text in italics followed by ", HELMARA".
    EXPECT_TRUE(footer.contains(QRegularExpression("<i>[^<]+</i>, HELMARA$")));
}

TEST_F(WindowTest, KeepsItsSizeWhenResizedOrMaximised) {
    const QSize fixed(1024, 750);
    // Equal minimum and maximum sizes pin the window at 1024x750.
    EXPECT_EQ(window->minimumSize(), fixed);
    EXPECT_EQ(window->maximumSize(), fixed);
    window->resize(1280, 960);
    EXPECT_EQ(window->size(), fixed);
    window->showMaximized();
    // Maximising and full screen take effect through events, so these are processed before the
    // size is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), fixed);
    window->showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), fixed);
}

TEST_F(WindowTest, GridSwitchesAreTwoIndependentPairs) {
    const struct {
        // A pointer to a member lets each step name which button to click on the window built in
        // SetUp.
        QRadioButton* Window::*click;
        bool xOn, yOn;
    } steps[] = {
        {&Window::X_grid_off, false, true},
        {&Window::Y_grid_off, false, false},
        {&Window::X_grid_on, true, false},
        {&Window::X_grid_on, true, false},  // clicking the checked one keeps it checked
        {&Window::Y_grid_on, true, true},
    };
    // The step number is traced so a failure names the step.
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(++n);
        QRadioButton* button = (*window).*(step.click);
        // Clicks 8 px from the left edge at mid-height, on the round indicator, instead of at the
        // widget's centre.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        // Each pair stays exclusive and apart from the other pair: in step 1, clicking X OFF
        // leaves Y ON checked.
        EXPECT_EQ(window->X_grid_on->isChecked(), step.xOn);
        EXPECT_EQ(window->X_grid_off->isChecked(), !step.xOn);
        EXPECT_EQ(window->Y_grid_on->isChecked(), step.yOn);
        EXPECT_EQ(window->Y_grid_off->isChecked(), !step.yOn);
    }
}

TEST_F(WindowTest, PathAndMessageLinesRefuseTyping) {
    QTest::keyClicks(window->title_entry, "typed");
    // ASSERT shows that key events reach an entry at all, so unchanged text below means refused
    // typing, not lost events.
    ASSERT_EQ(window->title_entry->text(), "typed");  // typing reaches an ordinary entry

    for (QLineEdit* line : {window->browse_entry, window->message_line}) {
        const QString before = line->text();
        QTest::keyClicks(line, "typed");
        // Deleting is editing too, so Backspace and Delete must also leave the text as it was.
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClick(line, Qt::Key_Delete);
        EXPECT_EQ(line->text(), before);
    }
}

TEST_F(WindowTest, PaintsThePanelsUnderTheWidgets) {
    // grab() renders the window into a pixmap, so the probes read what the window paints.
    const QImage image = window->grab().toImage();
    const struct {
        const char* what;
        QPoint at;
        QColor colour;
    } probes[] = {
        {"window background", {20, 20}, QColor("#dddddd")},
        {"dark panel", {80, 600}, QColor("#252525")},
        {"dark panel's rounded lower-left corner", {62, 662}, QColor("#dddddd")},
        {"header band", {400, 100}, QColor("#036cb6")},
        {"header band's rounded upper-left corner", {62, 86}, QColor("#dddddd")},
        {"header strip squaring the band's lower-left corner", {62, 151}, QColor("#036cb6")},
        {"below the header", {80, 160}, QColor("#252525")},
        {"inside the x-grid frame", {445, 520}, QColor("#252525")},
        {"outside the y-grid frame", {910, 520}, QColor("#252525")},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        // name() gives #rrggbb, so alpha is ignored in the comparison.
        EXPECT_EQ(image.pixelColor(p.at).name(), p.colour.name());
    }

    // The frames' half-pixel white pen shows as a light line on the dark panel.
    const struct {
        const char* what;
        QPoint at;
    } frames[] = {
        {"x-grid frame, left side", {440, 520}},  {"x-grid frame, top", {445, 498}},
        {"x-grid frame, right side", {660, 520}}, {"y-grid frame, left side", {685, 520}},
        {"y-grid frame, bottom", {690, 533}},     {"y-grid frame, right side", {905, 520}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        // qGray above 0x80 means lighter than mid-grey, well above the #252525 panel behind the
        // line.
        EXPECT_GT(qGray(image.pixel(f.at)), 0x80);
    }
}

TEST_F(WindowTest, BrowseFileRecordsTheChosenFileAndIgnoresACancel) {
    QTemporaryDir tmp;
    const QString chosen = tmp.filePath("site/week.csv");
    struct Call {
        QString caption, dir, filter;
    };
    std::vector<Call> calls;
    // The first answer is a chosen file and the empty second answer acts as a cancel; the path is
    // never created on disk, and the stub returns it unchecked.
    QStringList answers = {chosen, QString()};
    window->openFileDialog = [&](const QString& caption, const QString& dir,
                                 const QString& filter) {
        calls.push_back({caption, dir, filter});
        return answers.takeFirst();
    };
    // Read before the click, because a successful choice moves init_dir.
    const QString start = init_dir;

    QTest::mouseClick(window->browse_button, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].caption, "Single File");
    EXPECT_EQ(calls[0].dir, start);
    EXPECT_EQ(calls[0].filter, "*.csv");
    EXPECT_EQ(window->browse_entry->text(), chosen);
    EXPECT_EQ(File_Path, chosen);
    // init_dir becomes the chosen file's folder, tmp/site, so the next dialog opens there.
    EXPECT_EQ(init_dir, tmp.filePath("site"));

    // Cancelled: the next dialog opened in the file's folder, and nothing changes.
    QTest::mouseClick(window->browse_button, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].dir, tmp.filePath("site"));
    EXPECT_EQ(window->browse_entry->text(), chosen);
    EXPECT_EQ(File_Path, chosen);
    EXPECT_EQ(init_dir, tmp.filePath("site"));
}

TEST_F(WindowTest, BrowseFileOpensTheRealDialogAsAskedFor) {
    QTemporaryDir tmp;
    // a.csv matches the "*.csv" filter and notes.txt does not.
    for (const char* name : {"a.csv", "notes.txt"}) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    init_dir = tmp.path();
    // The dialog remembers its history in the user's settings: keep it out of them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.filePath("settings"));

    QString title, dir;
    QStringList filters;
    // Starts as the window, so reading nullptr later proves the dialog was found and had no
    // parent.
    QObject* parent = window.get();
    // The dialog leaves a focused name field alone when a file is selected, and fills in
    // its file list on a thread of its own: take the focus away and select until the
    // choice takes (or give up and cancel, failing the test).
    const QString wanted = tmp.filePath("a.csv");
    // At one tick each 20 ms, 500 ticks give the dialog about 10 s before it is rejected.
    int ticks = 0;
    QTimer poll;
    // BrowseFile blocks in the dialog's own event loop, and this timer fires inside that loop to
    // drive the dialog.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            // The dialog's settings are recorded only the first time it is seen, before the test
            // changes the selection.
            if (title.isEmpty()) {
                title = dialog->windowTitle();
                dir = dialog->directory().absolutePath();
                filters = dialog->nameFilters();
                parent = dialog->parent();
            }
            if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
            dialog->selectFile(wanted);
            // A reject leaves File_Path without the wanted path, so giving up fails the checks
            // below instead of hanging.
            if (++ticks > 500) {
                QMetaObject::invokeMethod(dialog, "reject");
            } else if (dialog->selectedFiles() == QStringList{wanted}) {
                QMetaObject::invokeMethod(dialog, "accept");
            }
            return;
        }
    });
    // Started before the call, since BrowseFile does not return until the dialog closes.
    poll.start(20);
    window->BrowseFile();
    poll.stop();

    EXPECT_EQ(title, "Single File");
    EXPECT_EQ(dir, tmp.path());
    EXPECT_EQ(filters, QStringList{"*.csv"});
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(File_Path, wanted);
    EXPECT_EQ(window->browse_entry->text(), wanted);
}

// Runs `work` on a worker thread while the main thread handles no events, so a worker
// that waited for the main thread would never finish on its own.
bool runOnWorkerWithoutEventLoop(const std::function<void()>& work) {
    // launch::async forces a new thread; the first wait handles no events, so a worker that needs
    // the main thread times out after 20 s.
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    // The late worker is then let through by pumping events, so the test ends and reports false
    // instead of hanging.
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return false;
}

TEST_F(WindowTest, UpdateMessageBlinksTheLineFromAWorkerThread) {
    QStringList shown;
    bool changedOffMainThread = false;
    // Connected without a context object, the lambda runs on whichever thread emits, so a change
    // made on the worker is caught.
    QObject::connect(window->message_line, &QLineEdit::textChanged, [&](const QString& text) {
        shown << text;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            changedOffMainThread = true;
        }
    });
    const QString before = window->message_line->text();

    // The same text twice still blinks twice.
    const auto start = std::chrono::steady_clock::now();
    const bool finished = runOnWorkerWithoutEventLoop([&] {
        window->update_message("Processing Started");
        window->update_message("Processing Started");
    });
    const auto workerTime = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(finished) << "the worker waited for the main thread";
    // At least 400 ms on the worker for two blinks shows that the pausing happens there, not on
    // the main thread.
    EXPECT_GE(workerTime, std::chrono::milliseconds(400));
    // No events ran on the main thread, so the changes must be posted, not applied directly.
    EXPECT_EQ(window->message_line->text(), before) << "changed before the main thread ran";

    // The posted changes do no pausing of their own on the main thread.
    QElapsedTimer mainTime;
    mainTime.start();
    // One pass runs every posted change.
    QCoreApplication::processEvents();
    EXPECT_LT(mainTime.elapsed(), 400);
    // Each blink blanks the line, then shows the text, and the repeated text is not merged.
    EXPECT_EQ(shown, (QStringList{"", "Processing Started", "", "Processing Started"}));
    EXPECT_FALSE(changedOffMainThread);
}

TEST_F(WindowTest, MessagesAfterTheEventLoopEndedAreDropped) {
    // Quitting from a zero timer makes exec() start and end its loop at once.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();

    const QString before = window->message_line->text();
    // The worker must still finish without the main thread's help.
    EXPECT_TRUE(runOnWorkerWithoutEventLoop([&] { window->update_message("Error!! late"); }));
    QCoreApplication::processEvents();
    // Even after events are processed, the late message never reaches the line.
    EXPECT_EQ(window->message_line->text(), before);
}

}  // namespace
}  // namespace app
