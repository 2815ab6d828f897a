#include "run/run_controller.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <optional>

#include "chart/errors.h"
#include "run/cartesian_chart.h"
#include "run/input_table.h"
#include "run/label_markup.h"
#include "run/output_path.h"
#include "run/plot_kind.h"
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
        try {
            Data_process(request);
        } catch (...) {
            // Data_process reports its own failures; nothing may escape a worker.
        }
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

void RunController::Data_process(RunRequest request) {
    MessageSink& sink = *m_services.sink;
    const auto say = [&sink](const QString& text) { sink.update_message(text); };

    const double start_time = m_services.wall_clock();

    const AssetFlags& assets = m_services.assets;
    if (!assets.isdir) return say(QStringLiteral("Error!! 'img' folder missing"));
    if (!assets.isFile_I)
        return say(
            QStringLiteral("Error!! 'HELMARA_logo_plot.png' file missing in the 'img' folder"));
    if (!assets.isFile_M)
        return say(QStringLiteral("Error!! 'M_logo.png' file missing in the 'img' folder"));
    if (!assets.isFile_D)
        return say(QStringLiteral("Error!! 'DropDown_logo.png' file missing in the 'img' folder"));

    say(QStringLiteral("Processing Started"));

    const QStringList matches = expand_file_pattern(request.File_Path);
    if (matches.isEmpty()) return say(QStringLiteral("Error!! File Not Found"));

    request.Plot_title = string_conveter_func(request.Plot_title);
    request.X_lab = string_conveter_func(request.X_lab);
    request.Y_lab = string_conveter_func(request.Y_lab);

    const YLimit y_min = parse_y_limit(request.y_min);
    if (!y_min.valid) return say(QStringLiteral("Error!! Y-min is not a numerical value"));
    const YLimit y_max = parse_y_limit(request.y_max);
    if (!y_max.valid) return say(QStringLiteral("Error!! Y-max is not a numerical value"));

    say(QStringLiteral("Reading the input file"));
    InputTable table;
    try {
        table = read_input_table(matches);
    } catch (const InputError&) {
        return say(QStringLiteral("Error!! Invalid input file"));
    }

    set_bold_chart_defaults();

    const std::optional<PlotKind> kind = plot_kind_from_text(request.plot_type);
    if (!kind) return say(failure::kUnknownKind);
    bool ok = false;
    const int res_dpi = request.res_dpi.toInt(&ok);
    if (!ok || res_dpi <= 0) return say(failure::kBadResolution);

    ChartCanvas& canvas = *m_services.canvas;
    const bool cartesian = *kind != PlotKind::WindRose;
    QString outcome;
    try {
        std::shared_ptr<chart::Figure> figure = canvas.fig;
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
            draw_cartesian_chart(*kind, table, settings, canvas, sink);
        } else {
            figure = draw_wind_rose(table, sink);
        }

        // The local time is taken after drawing.
        const QString Output_FilePath =
            output_file_path(request.File_Path, m_services.local_time());
        chart::SaveOptions save;
        save.dpi = res_dpi;
        save.tight = true;
        figure->save(Output_FilePath, save);
    } catch (const RunFailure& f) {
        outcome = f.message();
    } catch (const chart::ExportError&) {
        outcome = failure::kWriteFailed;
    } catch (const std::exception&) {
        outcome = failure::kDrawFailed;
    }
    // Nothing drawn by this run may reach the next one, saved or not.
    if (cartesian) canvas.ax->clear();
    if (!outcome.isEmpty()) return say(outcome);

    const double Total_time = m_services.wall_clock() - start_time;
    say(QStringLiteral("Successfully Completed:  Time Taken = ") + time_taken_text(Total_time) +
        QStringLiteral(" Sec"));

    const QString InputFolder_path = input_folder_path(request.File_Path);
    postToMain([open = m_services.open_folder, InputFolder_path] { open(InputFolder_path); });
    m_services.ring_bell();
}

}  // namespace run
