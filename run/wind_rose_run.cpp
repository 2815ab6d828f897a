#include "run/wind_rose_run.h"

#include "chart/style/styles.h"
#include "run/run_failure.h"

namespace run {

namespace opt = zephra::opt;

std::shared_ptr<zephra::ZephraAxes> draw_wind_rose(InputTable& t, const QString& Plot_title,
                                                   const QString& Y_lab, MessageSink& sink,
                                                   const WindRoseOptions& options) {
    if (t.columnCount() < 3) throw RunFailure(Message::WindRoseColumns);
    t.dropMissingRows();
    if (t.rowCount() == 0) throw RunFailure(Message::NoData, "no row has a value in every column");
    sink.update_message(message_text(Message::Plotting));

    std::shared_ptr<zephra::ZephraAxes> ax1 = zephra::ZephraAxes::from_ax();
    zephra::Options bar{{opt::normed, true}, {opt::opening, 0.8}, {opt::edgecolor, "white"}};
    if (options.sectors) bar.set(opt::nsector, *options.sectors);
    if (!options.binEdges.empty())
        bar.set(opt::bins, options.binEdges);
    else if (options.binCount)
        bar.set(opt::bins, *options.binCount);
    if (options.calmLimit) bar.set(opt::calm_limit, *options.calmLimit);
    if (options.blowto) bar.set(opt::blowto, true);
    // The two columns move into the chart: the table is spent.
    ax1->bar(std::move(t.column(1).numbers()), std::move(t.column(2).numbers()), std::move(bar));
    ax1->set_legend({{opt::title, Y_lab}});
    ax1->setThetaTickLabels({"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"});
    ax1->setTitle(Plot_title, chart::textStyle(14, chart::FontWeight::Bold));
    return ax1;
}

}  // namespace run
