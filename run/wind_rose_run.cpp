#include "run/wind_rose_run.h"

#include "run/run_failure.h"

namespace run {

std::shared_ptr<chart::Figure> draw_wind_rose(InputTable& t, MessageSink& /*sink*/) {
    if (t.columnCount() < 3) throw RunFailure(failure::kWindRoseColumns);
    t.dropMissingRows();
    if (t.rowCount() == 0) throw RunFailure(failure::kNoData);
    throw RunFailure(failure::kWindRoseUnavailable);
}

}  // namespace run
