#include "run/run_controller.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <optional>

#include "chart/export/save_target.h"
#include "run/cartesian_chart.h"
#include "run/chart_kind.h"
#include "run/column_choice.h"
#include "run/file_checks.h"
#include "run/input_table.h"
#include "run/label_markup.h"
#include "run/output_path.h"
#include "run/run_failure.h"
#include "run/run_values.h"
#include "run/wind_rose_run.h"

namespace run {

RunServices RunServices::system(MessageSink* sink, AssetFlags assets, ChartCanvas* canvas) {
    RunServices s;
    s.sink = sink;
    s.assets = assets;
    s.canvas = canvas;
    s.wall_clock = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
    s.local_time = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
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
    wait();
}

void RunController::btn_run(const RunRequest& request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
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
        m_changed.notify_all();
    });
}

void RunController::wait() {
    for (;;) {
        std::deque<std::function<void()>> jobs;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_active == 0 || !m_mainJobs.empty(); });
            jobs.swap(m_mainJobs);
            if (jobs.empty() && m_active == 0) break;
        }
        for (auto& job : jobs) job();
    }
    if (m_last.joinable()) m_last.join();
}

void RunController::postToMain(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mainJobs.push_back(std::move(job));
    }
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

}  // namespace

QString RunController::Data_process(RunRequest request) {
    return run_once(std::move(request)).written;
}

RunOutcome RunController::run_once(RunRequest request) {
    bool drawing = false;  // the canvas holds a drawing of this run
    try {
        return {process(std::move(request), drawing), std::nullopt};
    } catch (...) {
        // Nothing drawn by this run may reach the next one.
        if (drawing) m_services.canvas->ax->clear();
        const Failure failure = failure_of(std::current_exception());
        m_services.sink->report_failure(message_text(failure.message),
                                        QString::fromStdString(failure.reason));
        return {QString(), failure.message};
    }
}

QString RunController::process(RunRequest request, bool& drawing) {
    MessageSink& sink = *m_services.sink;
    const auto say = [&sink](Message message) { sink.update_message(message_text(message)); };

    const double start_time = m_services.wall_clock();

    const AssetFlags& assets = m_services.assets;
    if (!assets.isdir) throw RunFailure(Message::ImgFolderMissing);
    if (!assets.isFile_I) throw RunFailure(Message::LogoMissing);
    if (!assets.isFile_M) throw RunFailure(Message::IconMissing);
    if (!assets.isFile_D) throw RunFailure(Message::ArrowMissing);

    say(Message::Started);

    const QStringList matches = expand_file_pattern(request.File_Path);
    if (matches.isEmpty())
        throw RunFailure(Message::FileNotFound,
                         request.File_Path.isEmpty()
                             ? "no file chosen"
                             : "nothing is found at " + quotedText(request.File_Path));
    check_inputs(matches);

    request.Plot_title = string_conveter_func(request.Plot_title);
    request.X_lab = string_conveter_func(request.X_lab);
    request.Y_lab = string_conveter_func(request.Y_lab);

    const YLimit y_min = parse_y_limit(request.y_min);
    if (!y_min.valid)
        throw RunFailure(Message::YMinNotNumber, quotedText(request.y_min) + " is not a number");
    const YLimit y_max = parse_y_limit(request.y_max);
    if (!y_max.valid)
        throw RunFailure(Message::YMaxNotNumber, quotedText(request.y_max) + " is not a number");

    // The selectors are checked before the input is read, which may take long.
    const std::optional<ChartKind> kind = chart_kind_from_text(request.plot_type);
    if (!kind)
        throw RunFailure(Message::UnknownKind,
                         quotedText(request.plot_type) + " is not a plot type");
    bool ok = false;
    const int res_dpi = request.res_dpi.toInt(&ok);
    if (!ok || res_dpi <= 0)
        throw RunFailure(Message::BadResolution,
                         quotedText(request.res_dpi) + " is not a whole number of dots per inch");
    for (const int inches : {request.X_size, request.Y_size}) {
        if (inches < 1 || inches > 20)
            throw RunFailure(Message::BadSize, std::to_string(inches) + " inches");
    }
    check_outputs(request, *kind, matches);
    check_column_count(*kind, request.columns.size());
    // The command line refuses this pair; a request made elsewhere learns it here.
    if (request.wind.by && !request.wind.table.isEmpty())
        throw RunFailure(Message::DrawFailed,
                         "a frequency table is of one rose, not of roses by "
                         "period");

    const std::vector<std::size_t> chosen = request.columns.isEmpty()
                                                ? std::vector<std::size_t>{}
                                                : find_columns(matches, request.columns);

    say(Message::Reading);
    table::ReadOptions reading = read_options(*kind);
    if (!chosen.empty()) keep_only(reading, chosen);
    // A report's period and the roses by period read column 0's date-times.
    if (*kind == ChartKind::WindRose && (request.wind.report || request.wind.by)) {
        reading.keep.at(0) = table::Keep::Values;
        reading.firstColumn = table::FirstColumn::DateTimes;
    }
    reading.progress = [&sink](double share) { sink.progress(RunStage::Reading, share); };
    InputTable table = read_input_table(matches, reading, &sink);
    if (!chosen.empty()) take_columns(table, chosen);
    sink.progress(RunStage::Drawing, 0.0);

    set_bold_chart_defaults();

    ChartCanvas& canvas = *m_services.canvas;
    const bool cartesian = chart_kind_row(*kind).cartesian;
    std::shared_ptr<chart::Figure> figure = canvas.fig;
    std::shared_ptr<zephra::ZephraAxes> ax1;
    std::string frequencyCsv;
    drawing = cartesian;
    if (cartesian) {
        ChartSettings settings;
        settings.X_size = request.X_size;
        settings.Y_size = request.Y_size;
        settings.X_grid = request.X_grid;
        settings.Y_grid = request.Y_grid;
        settings.Plot_title = request.Plot_title;
        settings.X_lab = request.X_lab;
        settings.Y_lab = request.Y_lab;
        settings.y_min = y_min;
        settings.y_max = y_max;
        draw_cartesian_chart(*kind, table, settings, canvas, sink, /*spend=*/true);
    } else if (request.wind.by) {
        figure = draw_wind_rose_grid(table, request.Plot_title, request.Y_lab, sink, request.wind)
                     .figure;
    } else {
        // A rose of chosen columns is titled with its value column's name unless told else:
        // a pollution rose then names its pollutant and unit.
        const QString legendTitle =
            request.Y_lab.isEmpty() && !chosen.empty() && table.columnCount() > 2
                ? QString::fromStdString(table.column(2).name())
                : request.Y_lab;
        ax1 = draw_wind_rose(table, request.Plot_title, legendTitle, sink, request.wind,
                             request.wind.table.isEmpty() ? nullptr : &frequencyCsv);
        figure = ax1->figure();
    }

    // The local time is taken after drawing.
    const QString Output_FilePath =
        resolve_output_path(request.File_Path, request.output, m_services.local_time());
    chart::SaveOptions save;
    save.dpi = res_dpi;
    save.tight = true;
    const bool selfNamed = request.output.isEmpty() || names_folder(request.output);
    chart::PendingFile image(Output_FilePath, selfNamed && request.keep_existing
                                                  ? chart::ExistingFile::KeepAndNumber
                                                  : chart::ExistingFile::Replace);
    save.progress = [&sink](int done, int strips) {
        if (done == 0) sink.progress(RunStage::Drawing, 1.0);
        sink.progress(RunStage::Writing, static_cast<double>(done) / strips);
    };
    figure->save(image, save);
    image.finish();
    std::unique_ptr<chart::PendingFile> frequencies;
    if (ax1 && !request.wind.table.isEmpty()) {
        frequencies = std::make_unique<chart::PendingFile>(request.wind.table);
        frequencies->write(frequencyCsv.data(), static_cast<qint64>(frequencyCsv.size()));
        frequencies->finish();
    }
    // Both complete, they take their names together: a failure leaves both earlier files.
    chart::publish({&image, frequencies.get()});
    if (cartesian) canvas.ax->clear();
    if (ax1) ax1->cla();
    drawing = false;

    const double Total_time = m_services.wall_clock() - start_time;
    sink.update_message(completed_message(time_taken_text(Total_time)));

    if (m_services.open_folder) {
        const QString InputFolder_path = input_folder_path(request.File_Path);
        postToMain([open = m_services.open_folder, InputFolder_path] { open(InputFolder_path); });
    }
    if (m_services.ring_bell) m_services.ring_bell();
    return image.path();
}

}  // namespace run
