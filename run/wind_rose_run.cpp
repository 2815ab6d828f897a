#include "run/wind_rose_run.h"

#include "run/run_failure.h"

namespace run {

std::shared_ptr<chart::Figure> draw_wind_rose(InputTable& t, MessageSink& /*sink*/) {
    if (t.columnCount() < 3) throw RunFailure(Message::WindRoseColumns);
    t.dropMissingRows();
    if (t.rowCount() == 0) throw RunFailure(Message::NoData);
    throw RunFailure(Message::WindRoseUnavailable);
}

}  // namespace run
