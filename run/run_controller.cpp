/*
 * Runs chart requests on worker threads and reports each outcome to a MessageSink. btn_run starts
 * one thread per request, and each joins the one before it and then runs Data_process. process
 * checks the assets and the request, reads the table, draws, saves and finishes; run_once turns
 * any exception into a failure report. Work for the main thread is queued by postToMain and
 * carried out either by the Qt event loop or by wait(), which drains that queue until no run is
 * active. RunServices holds the clock, the local time, folder opening and the bell as replaceable
 * functions.
 */
#include "run/run_controller.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <optional>

#include "chart/export/save_target.h"
#include "run/chart_canvas.h"
#include "run/chart_kind.h"
#include "run/column_choice.h"
#include "run/file_checks.h"
#include "run/input_table.h"
#include "run/kind_drawing.h"
#include "run/label_markup.h"
#include "run/output_path.h"
#include "run/run_failure.h"
#include "run/run_values.h"

namespace run {

RunServices RunServices::system(MessageSink* sink, AssetFlags assets, ChartCanvas* canvas) {
    RunServices s;
    s.sink = sink;
    s.assets = assets;
    s.canvas = canvas;
    s.wall_clock = [] {
        using namespace std::chrono;
        // Seconds since the epoch as a double; finish only uses the difference of two readings.
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
    s.local_time = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r fills the caller's struct rather than a shared one, since runs take the time
        // on worker threads.
        localtime_r(&now, &local);
        return local;
    };
    // A desktop that cannot open the folder just says so; the run has succeeded by then.
    s.open_folder = [](const QString& folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    };
    s.ring_bell = [] {
        std::fputs("\a\n", stdout);
        std::fflush(stdout);
    };
    return s;
}

RunController::RunController(RunServices services)
    : m_services(std::move(services)), m_mainContext(std::make_unique<QObject>()) {}

RunController::~RunController() {
    // Blocks until every run has ended and every queued main job is done, so no worker outlives
    // the members it uses.
    wait();
}

void RunController::btn_run(const RunRequest& request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before the thread starts, so wait() cannot see zero in between.
        ++m_active;
    }
    // Each worker first waits for the one started before it, so runs take their turns in
    // the order of the clicks and never share the canvas.
    std::thread previous = std::move(m_last);
    m_last = std::thread([this, previous = std::move(previous), request]() mutable {
        if (previous.joinable()) previous.join();
        Data_process(request);  // reports every failure itself
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_active;
        }
        // Wakes wait() so it checks m_active again.
        m_changed.notify_all();
    });
}

void RunController::wait() {
    for (;;) {
        std::deque<std::function<void()>> jobs;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Wakes when the last run ends or a main job is queued; both change under m_mutex.
            m_changed.wait(lock, [this] { return m_active == 0 || !m_mainJobs.empty(); });
            jobs.swap(m_mainJobs);
            // Leaves only when nothing is queued and no run is active; the jobs run outside the
            // lock, so they may queue more.
            if (jobs.empty() && m_active == 0) break;
        }
        for (auto& job : jobs) job();
    }
    // The newest worker has joined every older one, so joining it ends every thread.
    if (m_last.joinable()) m_last.join();
}

void RunController::postToMain(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mainJobs.push_back(std::move(job));
    }
    // Wakes a wait() in progress so it runs the job.
    m_changed.notify_all();
    // While the event loop runs it carries the job out; after it has stopped, wait() does.
    QMetaObject::invokeMethod(
        m_mainContext.get(), [this] { runMainJobs(); }, Qt::QueuedConnection);
}

void RunController::runMainJobs() {
    std::deque<std::function<void()>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        jobs.swap(m_mainJobs);
    }
    for (auto& job : jobs) job();
}

namespace {

std::string quotedText(const QString& text) {
    return "'" + text.toStdString() + "'";
}

void checkAssets(const AssetFlags& assets) {
    // Checked in this order, so the first missing asset decides the message.
    if (!assets.isdir) throw RunFailure(Message::ImgFolderMissing);
    if (!assets.isFile_I) throw RunFailure(Message::LogoMissing);
    if (!assets.isFile_M) throw RunFailure(Message::IconMissing);
    if (!assets.isFile_D) throw RunFailure(Message::ArrowMissing);
}

// The files `File_Path` matches as a pattern, each a regular file.
QStringList inputsOf(const QString& File_Path) {
    const QStringList matches = expand_file_pattern(File_Path);
    // An empty pattern and a pattern without matches get different reasons.
    if (matches.isEmpty())
        throw RunFailure(Message::FileNotFound,
                         File_Path.isEmpty() ? "no file chosen"
                                             : "nothing is found at " + quotedText(File_Path));
    check_inputs(matches);
    return matches;
}

void typesetTexts(RunRequest& request) {
    request.Plot_title = string_conveter_func(request.Plot_title);
    request.X_lab = string_conveter_func(request.X_lab);
    request.Y_lab = string_conveter_func(request.Y_lab);
}

YLimit checkedLimit(const QString& text, Message failure) {
    const YLimit limit = parse_y_limit(text);
    if (!limit.valid) throw RunFailure(failure, quotedText(text) + " is not a number");
    return limit;
}

const ChartKindRow& checkedKind(const RunRequest& request) {
    const std::optional<ChartKind> kind = chart_kind_from_text(request.plot_type);
    if (!kind)
        throw RunFailure(Message::UnknownKind,
                         quotedText(request.plot_type) + " is not a plot type");
    return chart_kind_row(*kind);
}

int checkedResolution(const RunRequest& request) {
    bool ok = false;
    const int res_dpi = request.res_dpi.toInt(&ok);
    // toInt fails on text such as '300.5' or '300dpi'; zero and negative values are refused as
    // well.
    if (!ok || res_dpi <= 0)
        throw RunFailure(Message::BadResolution,
                         quotedText(request.res_dpi) + " is not a whole number of dots per inch");
    return res_dpi;
}

void checkSizes(const RunRequest& request) {
    for (const int inches : {request.X_size, request.Y_size}) {
        // Width and height must each be from 1 to 20 inches, both ends included.
        if (inches < 1 || inches > 20)
            throw RunFailure(Message::BadSize, std::to_string(inches) + " inches");
    }
}

// The command line refuses this pair; a request made elsewhere learns it here.
void checkWindOptions(const RunRequest& request) {
    if (request.wind.by && !request.wind.table.isEmpty())
        throw RunFailure(Message::DrawFailed,
                         "a frequency table is of one rose, not of roses by "
                         "period");
}

// The request as checked before the input is read, which may take long.
struct CheckedRequest {
    QStringList matches;
    YLimit y_min;
    YLimit y_max;
    const ChartKindRow* kind = nullptr;
    int res_dpi = 0;
    std::vector<std::size_t> chosen;  // the columns chosen; empty: as the window draws
};

// Every check of the request, in the order of their messages; the texts are typeset on the way.
CheckedRequest checkRequest(RunRequest& request) {
    CheckedRequest checked;
    checked.matches = inputsOf(request.File_Path);
    // Typeset before the later checks, so every later step sees the typeset title and labels.
    typesetTexts(request);
    checked.y_min = checkedLimit(request.y_min, Message::YMinNotNumber);
    checked.y_max = checkedLimit(request.y_max, Message::YMaxNotNumber);
    checked.kind = &checkedKind(request);
    checked.res_dpi = checkedResolution(request);
    checkSizes(request);
    // The outputs are checked against the expanded inputs, not against the pattern.
    check_outputs(request, checked.kind->kind, checked.matches);
    check_column_count(checked.kind->kind, request.columns.size());
    checkWindOptions(request);
    // The files are looked up for column positions only when columns were chosen.
    if (!request.columns.isEmpty()) checked.chosen = find_columns(checked.matches, request.columns);
    return checked;
}

InputTable readTable(const RunRequest& request, const CheckedRequest& checked, MessageSink& sink) {
    sink.update_message(message_text(Message::Reading));
    table::ReadOptions reading = read_options(checked.kind->kind);
    // Only the chosen columns are read; take_columns then reduces the table to them.
    if (!checked.chosen.empty()) keep_only(reading, checked.chosen);
    checked.kind->drawing->adaptReading(reading, request);
    // The callback holds sink by reference and is only used during read_input_table below.
    reading.progress = [&sink](double share) { sink.progress(RunStage::Reading, share); };
    InputTable table = read_input_table(checked.matches, reading, &sink);
    if (!checked.chosen.empty()) take_columns(table, checked.chosen);
    // Reading is over, so the drawing stage starts at 0.
    sink.progress(RunStage::Drawing, 0.0);
    return table;
}

DrawnChart drawChart(const RunRequest& request, const CheckedRequest& checked, InputTable& table,
                     const RunServices& services) {
    set_bold_chart_defaults();
    ChartInputs inputs{table,         request,          checked.y_min,
                       checked.y_max, *services.canvas, *services.sink};
    return checked.kind->drawing->draw(inputs);
}

// The image, and the table beside it when there is one, written under their names. Gives the
// image's path.
QString writeFiles(const RunRequest& request, int res_dpi, const DrawnChart& drawn,
                   const RunServices& services) {
    MessageSink& sink = *services.sink;
    // The local time is taken after drawing.
    const QString Output_FilePath =
        resolve_output_path(request.File_Path, request.output, services.local_time());
    chart::SaveOptions save;
    save.dpi = res_dpi;
    save.tight = true;
    // KeepAndNumber applies only to names the run chose itself; a named output is always replaced.
    const bool selfNamed = request.output.isEmpty() || names_folder(request.output);
    chart::PendingFile image(Output_FilePath, selfNamed && request.keep_existing
                                                  ? chart::ExistingFile::KeepAndNumber
                                                  : chart::ExistingFile::Replace);
    save.progress = [&sink](int done, int strips) {
        // The first strip's report also closes the drawing stage, since the crop is settled by
        // then.
        if (done == 0) sink.progress(RunStage::Drawing, 1.0);
        // For example, 3 of 12 strips done gives 0.25.
        sink.progress(RunStage::Writing, static_cast<double>(done) / strips);
    };
    drawn.figure->save(image, save);
    image.finish();
    std::unique_ptr<chart::PendingFile> frequencies;
    if (!drawn.tablePath.isEmpty()) {
        frequencies = std::make_unique<chart::PendingFile>(drawn.tablePath);
        frequencies->write(drawn.table.data(), static_cast<qint64>(drawn.table.size()));
        frequencies->finish();
    }
    // Both complete, they take their names together: a failure leaves both earlier files.
    chart::publish({&image, frequencies.get()});
    return image.path();
}

// writeFiles, then the drawing's plot area emptied, also after a failure: nothing drawn by this
// run may reach the next one.
QString saveChart(const RunRequest& request, const CheckedRequest& checked, DrawnChart& drawn,
                  const RunServices& services) {
    QString written;
    try {
        written = writeFiles(request, checked.res_dpi, drawn, services);
    } catch (...) {
        // Cleared before rethrowing, so the failure still reaches run_once, with the canvas
        // already empty.
        if (drawn.clear) drawn.clear();
        throw;
    }
    if (drawn.clear) drawn.clear();
    return written;
}

}  // namespace

QString RunController::Data_process(RunRequest request) {
    // run_once has already reported any failure, leaving an empty path.
    return run_once(std::move(request)).written;
}

RunOutcome RunController::run_once(RunRequest request) {
    try {
        return {process(std::move(request)), std::nullopt};
    } catch (...) {
        // Any exception type is mapped to a message and a reason; catching everything keeps an
        // unexpected one from escaping the worker thread, which would end the process.
        const Failure failure = failure_of(std::current_exception());
        m_services.sink->report_failure(message_text(failure.message),
                                        QString::fromStdString(failure.reason));
        return {QString(), failure.message};
    }
}

QString RunController::process(RunRequest request) {
    const double start_time = m_services.wall_clock();
    // Assets are checked before 'Started' is shown, so a missing asset is the only message of the
    // run.
    checkAssets(m_services.assets);
    m_services.sink->update_message(message_text(Message::Started));
    // Every check runs before the possibly long read.
    const CheckedRequest checked = checkRequest(request);
    InputTable table = readTable(request, checked, *m_services.sink);
    DrawnChart drawn = drawChart(request, checked, table, m_services);
    const QString written = saveChart(request, checked, drawn, m_services);
    // Reached only when saving succeeded.
    finish(request, start_time);
    return written;
}

void RunController::finish(const RunRequest& request, double start_time) {
    // Total_time covers the checks, the reading, the drawing and the writing.
    const double Total_time = m_services.wall_clock() - start_time;
    m_services.sink->update_message(completed_message(time_taken_text(Total_time)));
    if (m_services.open_folder) {
        const QString InputFolder_path = input_folder_path(request.File_Path);
        // The folder is opened through postToMain, so the desktop call runs on the main thread; it
        // is the input's folder even when the image went elsewhere.
        postToMain([open = m_services.open_folder, InputFolder_path] { open(InputFolder_path); });
    }
    if (m_services.ring_bell) m_services.ring_bell();
}

}  // namespace run
