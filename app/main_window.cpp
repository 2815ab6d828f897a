/*
 * Builds the window's fixed-size form from absolutely placed child widgets, paints its background
 * panels, and turns its fields into a run::RunRequest. BROWSE opens a file dialog through the
 * replaceable openFileDialog, and choose_file stores the pick in the shared File_Path and
 * init_dir. R U N reads the form on the main thread in btn_run and hands a copy to startRun. A run
 * reports back through update_message, which posts its widget changes as queued calls and stops
 * posting once the event loop has ended.
 */
#include "app/main_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <thread>

#include "app/globals.h"

namespace app {

// Holds HTML entities and an italic tag, so the footer label, left at its automatic text format,
// shows it as rich text.
const QString kFooterText = QStringLiteral(
    "&copy; HELMARA. All rights reserved."
    "  &nbsp;&nbsp; |  &nbsp;&nbsp;  "
    "Developed by the <i>KORVANE team</i>, HELMARA");

namespace {

const QString kWindowStyle = QStringLiteral("background-color: #dddddd;");
const QString kLogoStyle = QStringLiteral("background-color: #036cb6;");
const QString kHeaderStyle = QStringLiteral("color: white; background-color: #036cb6;");
const QString kButtonStyleGrey = QStringLiteral(
    "QPushButton{background-color : #949494;color: white;border-radius : 5px;font: 8pt Arial;}"
    "QPushButton::pressed{background-color : red;}"
    "QPushButton::hover{background-color : #004b8c;}");
const QString kButtonStyleBlue = QStringLiteral(
    "QPushButton{background-color : #036cb6;color: white;border-radius : 5px;font: 8pt Arial;}"
    "QPushButton::pressed{background-color : red;}"
    "QPushButton::hover{background-color : #004b8c;}");
const QString kEntryStyle = QStringLiteral(
    "QLineEdit{border-radius : 5px ;border : 1px solid #b8b8b8;background-color: white;"
    "padding: 0 0 0 10px;font: Italic;}");
const QString kDarkLabelStyle = QStringLiteral("color: white; background-color: #252525;");
const QString kDarkLabelStyleTight = QStringLiteral("color: white; background-color:#252525;");
const QString kGridLabelStyleL9 =
    QStringLiteral("color: white; background-color: #252525;font: 8pt");
const QString kGridLabelStyleL10 =
    QStringLiteral("color: white; background-color: #252525;font: 8pt;");
const QString kRadioStyle = QStringLiteral(
    "QRadioButton{background-color : #252525;color: white;}QRadioButton::indicator:checked{}");
const QString kMessageStyle = QStringLiteral(
    "QLineEdit{border-radius : 10px ;border : 1.5px white;background-color: #252525;"
    "color: #9a9a9a;font-style: Italic;}");
const QString kFooterStyle = QStringLiteral("QLabel { color : #444444; }");

// The selector style names the arrow image, so it is put together around its path;
// `padding` is the left padding of the box, "5px" or "10px".
QString selectorStyle(const QString& padding) {
    // The drop-down arrow's image is named by the relative path DropDown_logoPath, so it shows
    // only where that path resolves from the working directory.
    return QStringLiteral(
               "QComboBox{border-radius : 5px ;border : 1px solid #bebebe;background-color: white;"
               "selection-background-color: white;padding: 0 0 0 ") +
           padding +
           QStringLiteral(
               "}QComboBox::drop-down{subcontrol-origin: padding;subcontrol-position: top right;"
               "width: 30px;border-left-width: 0px;border-left-color: darkgray;"
               "border-left-style: solid;border-top-right-radius: 3px;"
               "border-bottom-right-radius: 3px;background-color: #f2f2f2;}"
               "QComboBox::down-arrow{image: url(") +
           DropDown_logoPath +
           QStringLiteral(
               ");width: 15px;height: 15px;}QListView{selection-color: black;"
               "background-color: #F2F2F2;selection-background-color: white;padding: 5px ;}");
}

QString defaultFileDialog(const QString& caption, const QString& dir, const QString& filter) {
    // Parentless and modal. It returns an empty string when the user cancels, which BrowseFile
    // treats as no choice.
    return QFileDialog::getOpenFileName(nullptr, caption, dir, filter);
}

// Each widget is a direct child of the window, placed at fixed window coordinates.
template <typename W>
W* place(QWidget* window, const QRect& geometry, const QString& style) {
    // The window owns each widget as its Qt parent and deletes it along with itself. With no
    // layout, the geometry is in window pixels and fits only the fixed 1024 by 750 size set in the
    // constructor.
    auto* widget = new W(window);
    widget->setGeometry(geometry);
    widget->setStyleSheet(style);
    return widget;
}

QLabel* label(QWidget* window, const QString& text, const QRect& geometry, const QString& style) {
    auto* l = place<QLabel>(window, geometry, style);
    l->setText(text);
    return l;
}

QLineEdit* entry(QWidget* window, const QRect& geometry) {
    auto* e = place<QLineEdit>(window, geometry, kEntryStyle);
    e->setPlaceholderText(QStringLiteral("Type here"));
    return e;
}

QComboBox* selector(QWidget* window, const QStringList& items, int current, const QRect& geometry,
                    const QString& padding) {
    auto* c = place<QComboBox>(window, geometry, selectorStyle(padding));
    c->addItems(items);
    // current is an index into items. With Fig_sizes, 9 selects "10" and 4 selects "5", the same
    // 10 by 5 inches as the command line's default.
    c->setCurrentIndex(current);
    return c;
}

QRadioButton* radio(QWidget* window, const QString& text, int x, int y) {
    auto* r = place<QRadioButton>(window, {x, y, 60, 32}, kRadioStyle);
    r->setText(text);
    return r;
}

// The window's name: a fixed text of the window, not tied to the release number.
const QString kTitle = QStringLiteral("KORVANE V22");

}  // namespace

// openFileDialog starts as the real file dialog. Being a member, it can be replaced by another
// chooser with the same signature before BROWSE is pressed.
Window::Window(QWidget* parent) : QMainWindow(parent), openFileDialog(defaultFileDialog) {
    setWindowTitle(kTitle);
    setFixedSize(1024, 750);
    setWindowIcon(QIcon(M_logoPath));
    setStyleSheet(kWindowStyle);

    logo = QPixmap(HELMARA_logoPath);
    logo_label = place<QLabel>(this, {66, 90, 151, 62}, kLogoStyle);
    logo_label->setPixmap(logo);
    logo_label->setScaledContents(true);

    l0 = label(this, kTitle, {730, 103, 230, 32}, kHeaderStyle);
    QFont font_0 = l0->font();
    font_0.setBold(true);
    font_0.setFamily(QStringLiteral("source sans pro"));
    font_0.setPointSize(10);
    l0->setFont(font_0);

    browse_button = place<QPushButton>(this, {815, 185, 95, 48}, kButtonStyleGrey);
    browse_button->setText(QStringLiteral("BROWSE"));
    browse_button->setToolTip(QStringLiteral("Select a csv file"));
    browse_button->setCursor(Qt::PointingHandCursor);
    connect(browse_button, &QPushButton::clicked, this, &Window::BrowseFile);

    browse_entry = place<QLineEdit>(this, {120, 185, 685, 48}, kEntryStyle);
    browse_entry->setPlaceholderText(QStringLiteral(" Insert file"));
    QFont font_browse = browse_entry->font();
    font_browse.setItalic(true);
    browse_entry->setFont(font_browse);
    browse_entry->setReadOnly(true);

    // One font for the ten field labels, made from the first of them.
    l1 = label(this, QStringLiteral("TITLE"), {143, 270, 60, 32}, kDarkLabelStyle);
    QFont font_1 = l1->font();
    font_1.setFamily(QStringLiteral("source sans pro"));
    font_1.setPointSize(9);
    font_1.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    l1->setFont(font_1);
    title_entry = entry(this, {200, 270, 710, 35});

    l2 = label(this, QStringLiteral("X-LABEL"), {120, 320, 75, 35}, kDarkLabelStyle);
    l2->setFont(font_1);
    XLabel_entry = entry(this, {200, 320, 285, 35});

    l3 = label(this, QStringLiteral("Y-LABEL"), {545, 320, 75, 35}, kDarkLabelStyleTight);
    l3->setFont(font_1);
    YLabel_entry = entry(this, {625, 320, 285, 35});

    l4 = label(this, QStringLiteral("Y-MIN"), {142, 370, 75, 35}, kDarkLabelStyle);
    l4->setFont(font_1);
    Ymin_entry = entry(this, {200, 370, 285, 35});

    l5 = label(this, QStringLiteral("Y-MAX"), {562, 370, 75, 35}, kDarkLabelStyle);
    l5->setFont(font_1);
    Ymax_entry = entry(this, {625, 370, 285, 35});

    l6 = label(this, QStringLiteral("PLOT-TYPE"), {137, 450, 100, 35}, kDarkLabelStyle);
    l6->setFont(font_1);
    // Index 0 selects the first kind the window offers.
    Plot_types = selector(this, Plot_types_opt, 0, {245, 450, 100, 35}, QStringLiteral("5px"));

    l7 = label(this, QStringLiteral("FIGURE-SIZE (X,Y)"), {585, 450, 180, 35}, kDarkLabelStyle);
    l7->setFont(font_1);
    Fig_size_x = selector(this, Fig_sizes, 9, {755, 450, 70, 35}, QStringLiteral("5px"));
    Fig_size_y = selector(this, Fig_sizes, 4, {835, 450, 70, 35}, QStringLiteral("10px"));

    l8 = label(this, QStringLiteral("RESOLUTION"), {120, 500, 117, 35}, kDarkLabelStyleTight);
    l8->setFont(font_1);
    // Index 0 of Resolutions_opt is 100 dpi, matching the command line's default.
    Resolutions = selector(this, Resolutions_opt, 0, {245, 500, 100, 35}, QStringLiteral("10px"));

    // All four radio buttons share this window as parent, so each pair needs its own
    // exclusive group to switch independently of the other.
    l9 = label(this, QStringLiteral("X-GRID"), {450, 500, 60, 32}, kGridLabelStyleL9);
    l9->setFont(font_1);
    X_grid_on = radio(this, QStringLiteral("ON"), 525, 500);
    X_grid_on->setChecked(true);
    X_grid_off = radio(this, QStringLiteral("OFF"), 590, 500);
    X_grid_group = new QButtonGroup(this);
    X_grid_group->addButton(X_grid_on);
    X_grid_group->addButton(X_grid_off);
    X_grid_group->setExclusive(true);

    l10 = label(this, QStringLiteral("Y-GRID"), {700, 500, 60, 32}, kGridLabelStyleL10);
    l10->setFont(font_1);
    Y_grid_on = radio(this, QStringLiteral("ON"), 775, 500);
    Y_grid_on->setChecked(true);
    Y_grid_off = radio(this, QStringLiteral("OFF"), 840, 500);
    Y_grid_group = new QButtonGroup(this);
    Y_grid_group->addButton(Y_grid_on);
    Y_grid_group->addButton(Y_grid_off);
    Y_grid_group->setExclusive(true);

    Run_button = place<QPushButton>(this, {433, 570, 200, 40}, kButtonStyleBlue);
    Run_button->setText(QStringLiteral("R U N"));
    Run_button->setCursor(Qt::PointingHandCursor);
    connect(Run_button, &QPushButton::clicked, this, &Window::btn_run);

    message_line = place<QLineEdit>(this, {170, 615, 700, 35}, kMessageStyle);
    message_line->setText(QStringLiteral("Press Run after required entries are filled"));
    message_line->setAlignment(Qt::AlignCenter);
    message_line->setReadOnly(true);

    footer_label = place<QLabel>(this, {320, 675, 650, 20}, kFooterStyle);
    footer_label->setText(kFooterText);
    QFont footer_font;
    footer_font.setFamily(QStringLiteral("Arial"));
    footer_font.setPointSize(6);
    footer_label->setFont(footer_font);

    // Messages a run posts after the event loop has ended would never be shown; drop them.
    if (auto* application = QCoreApplication::instance()) {
        // A direct connection sets the flag at once, while aboutToQuit is being emitted, instead
        // of queuing it to an event loop that is ending.
        connect(
            application, &QCoreApplication::aboutToQuit, this, [this] { m_eventLoopEnded = true; },
            Qt::DirectConnection);
    }

    // The window shows itself at the end of construction, so the caller does not need to call
    // show.
    show();
}

void Window::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);

    const QColor dark(QStringLiteral("#252525"));
    painter.setPen(QPen(dark, 1, Qt::SolidLine));
    painter.setBrush(QBrush(dark, Qt::SolidPattern));
    // The dark panel behind the whole form; the blue band drawn next overlaps its top edge.
    painter.drawRoundedRect(62, 87, 900, 576, 10, 10);

    const QColor blue(QStringLiteral("#036cb6"));
    painter.setPen(QPen(blue, 1, Qt::SolidLine));
    painter.setBrush(QBrush(blue, Qt::SolidPattern));
    // A 66-pixel band from y 86 to y 152, behind the logo and the title.
    painter.drawRoundedRect(62, 86, 900, 66, 10, 10);
    // Squares off the band's lower corners.
    painter.drawRect(62, 140, 900, 12);

    // Frames around the two grid switches.
    painter.setPen(QPen(Qt::white, 0.5, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // Each frame is 220 by 35 pixels and encloses one grid label with its ON and OFF buttons: x
    // 440 to 660 for X, and x 685 to 905 for Y.
    painter.drawRect(440, 498, 220, 35);
    painter.drawRect(685, 498, 220, 35);
}

void Window::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The form has one size. A fixed size keeps the user from resizing it, but some
    // platforms still carry out a maximise or full-screen request: undo it at once.
    constexpr Qt::WindowStates kResizing = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kResizing)) {
        setWindowState(windowState() & ~kResizing);
    }
}

void Window::BrowseFile() {
    const QString path =
        openFileDialog(QStringLiteral("Single File"), init_dir, QStringLiteral("*.csv"));
    // A cancelled dialog leaves the file, the entry and the folder as they were.
    if (path.isEmpty()) return;
    choose_file(path);
}

void Window::choose_file(const QString& path) {
    // Sets the read-only entry and both globals. The next dialog opens in the chosen file's
    // folder; for example, /data/a.csv makes init_dir /data.
    browse_entry->setText(path);
    File_Path = path;
    init_dir = QFileInfo(path).absolutePath();
}

void Window::update_message(const QString& message) {
    using namespace std::chrono_literals;
    // Each message blinks: the line is cleared, then set after another 100 ms, so a repeated text
    // still shows a change. The two sleeps block the calling thread for about 200 ms per message.
    std::this_thread::sleep_for(100ms);
    if (!m_eventLoopEnded) {
        // Posted as queued calls so that only the window's own thread touches the widget. message
        // is captured by copy because the call runs later.
        QMetaObject::invokeMethod(
            this, [this] { message_line->clear(); }, Qt::QueuedConnection);
    }
    std::this_thread::sleep_for(100ms);
    if (!m_eventLoopEnded) {
        QMetaObject::invokeMethod(
            this, [this, message] { message_line->setText(message); }, Qt::QueuedConnection);
    }
}

void Window::btn_run() {
    // The form is read here, on the main thread; the run works on its own copy.
    run::RunRequest request;
    // The path comes from the File_Path global set by choose_file, not from the entry's text.
    request.File_Path = File_Path;
    request.Plot_title = title_entry->text();
    request.X_lab = XLabel_entry->text();
    request.Y_lab = YLabel_entry->text();
    request.y_min = Ymin_entry->text();
    request.y_max = Ymax_entry->text();
    request.plot_type = Plot_types->currentText();
    request.res_dpi = Resolutions->currentText();
    // Fig_sizes holds only whole-number texts, so toInt reads a value from 1 to 20.
    request.X_size = Fig_size_x->currentText().toInt();
    request.Y_size = Fig_size_y->currentText().toInt();
    // Only the ON buttons are read; the exclusive groups make OFF checked exactly when ON is not.
    request.Y_grid = Y_grid_on->isChecked();
    request.X_grid = X_grid_on->isChecked();
    // Without a startRun handler, R U N does nothing; main connects it to the run controller.
    if (startRun) startRun(request);
}

}  // namespace app
