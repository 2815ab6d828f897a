#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <atomic>
#include <functional>

#include "run/message_sink.h"
#include "run/run_request.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app {

/// The program's only window: a fixed 1024 x 750 form of absolutely placed widgets
/// over panels painted by the window itself. Owns every widget through Qt parenthood.
/// It must outlive any run that reports to it through update_message.
class Window : public QMainWindow, public run::MessageSink {
    Q_OBJECT

public:
    /// Asks the user for a file: (caption, start folder, filter) -> chosen path, empty if
    /// cancelled. Defaults to Qt's file-open dialog without a parent window.
    using FileDialog = std::function<QString(const QString&, const QString&, const QString&)>;

    /// Builds the form and shows the window.
    explicit Window(QWidget* parent = nullptr);

    /// Shows `message` in the message line: pauses 0.1 s, posts the clearing, pauses
    /// 0.1 s, posts the text. Called on a run's worker thread; only the pauses happen
    /// there. Posts are dropped once the application's event loop has ended.
    void update_message(const QString& message) override;

    FileDialog openFileDialog;

    /// Records `path` as the chosen file, as BrowseFile does with the dialog's answer: the path
    /// entry shows it, File_Path becomes it and the next dialog opens in its folder.
    void choose_file(const QString& path);

    /// Hands the request of a R U N click to the run controller (set at start-up).
    std::function<void(const run::RunRequest&)> startRun;

    // The widgets, in creation order; other code reads the form through them.
    QPixmap logo;
    QLabel* logo_label = nullptr;
    QLabel* l0 = nullptr;
    QPushButton* browse_button = nullptr;
    QLineEdit* browse_entry = nullptr;
    QLabel* l1 = nullptr;
    QLineEdit* title_entry = nullptr;
    QLabel* l2 = nullptr;
    QLineEdit* XLabel_entry = nullptr;
    QLabel* l3 = nullptr;
    QLineEdit* YLabel_entry = nullptr;
    QLabel* l4 = nullptr;
    QLineEdit* Ymin_entry = nullptr;
    QLabel* l5 = nullptr;
    QLineEdit* Ymax_entry = nullptr;
    QLabel* l6 = nullptr;
    QComboBox* Plot_types = nullptr;
    QLabel* l7 = nullptr;
    QComboBox* Fig_size_x = nullptr;
    QComboBox* Fig_size_y = nullptr;
    QLabel* l8 = nullptr;
    QComboBox* Resolutions = nullptr;
    QLabel* l9 = nullptr;
    QRadioButton* X_grid_on = nullptr;
    QRadioButton* X_grid_off = nullptr;
    QButtonGroup* X_grid_group = nullptr;
    QLabel* l10 = nullptr;
    QRadioButton* Y_grid_on = nullptr;
    QRadioButton* Y_grid_off = nullptr;
    QButtonGroup* Y_grid_group = nullptr;
    QPushButton* Run_button = nullptr;
    QLineEdit* message_line = nullptr;
    QLabel* footer_label = nullptr;

public slots:
    /// Lets the user pick the input CSV; a cancelled dialog changes nothing.
    void BrowseFile();
    /// Starts a run with the form's values.
    void btn_run();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::atomic<bool> m_eventLoopEnded{false};
};

/// The footer line shown at the bottom of the window (rich text).
extern const QString kFooterText;

}  // namespace app
