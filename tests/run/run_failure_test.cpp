/*
 * Checks that run::failure_of turns each captured exception into a Failure whose message names the
 * kind of fault and whose reason keeps the error text. One table pairs a thrown error with its
 * expected message and reason, and a loop feeds each one to failure_of in turn. Reading and table
 * errors map to InvalidInput, a changed file to InputChanged, a failed export to WriteFailed, and
 * drawing, wind-rose and unrecognised errors to DrawFailed.
 */
#include "run/run_failure.h"

#include <gtest/gtest.h>

#include <new>

#include "chart/errors.h"
#include "run/input_table.h"
#include "table/errors.h"
#include "table/parse_error.h"
#include "zephra/errors.h"

namespace {

using run::Message;

TEST(RunFailure, EveryErrorMapsToOneMessageAndKeepsItsText) {
    const struct {
        const char* name;
        // The error is held as an exception_ptr so that a value that is no exception class, such
        // as the int 42 below, can be fed to failure_of too.
        std::exception_ptr error;
        Message message;
        std::string reason;
    } cases[] = {
        {"a run failure keeps its message and reason",
         std::make_exception_ptr(run::RunFailure(Message::NoData, "no rows")), Message::NoData,
         "no rows"},
        {"reading", std::make_exception_ptr(run::InputError("in.csv: line 2: bad")),
         Message::InvalidInput, "in.csv: line 2: bad"},
        {"a table parse error", std::make_exception_ptr(table::ParseError("in.csv", 4, "bad")),
         Message::InvalidInput, "in.csv: line 4: bad"},
        {"files that cannot be joined",
         std::make_exception_ptr(table::ColumnError("cannot join tables with a row index")),
         Message::InvalidInput, "cannot join tables with a row index"},
        {"files too large to read",
         std::make_exception_ptr(table::OutOfMemoryError({"a.csv", "b.csv"})),
         Message::InvalidInput, "not enough memory to read a.csv, b.csv"},
        {"a file cut while it was read",
         std::make_exception_ptr(table::ChangedError("in.csv", "it shrank")), Message::InputChanged,
         "in.csv: it shrank"},
        {"an unknown drawing option", std::make_exception_ptr(chart::OptionError("unknown: lw2")),
         Message::DrawFailed, "unknown: lw2"},
        {"saving", std::make_exception_ptr(chart::ExportError("disk full")), Message::WriteFailed,
         "disk full"},
        {"another chart error", std::make_exception_ptr(chart::Error("bad figure")),
         Message::DrawFailed, "bad figure"},
        {"a wind-rose error",
         std::make_exception_ptr(
             zephra::InvalidValueError("colors and bins must have same length")),
         Message::DrawFailed, "colors and bins must have same length"},
        {"memory", std::make_exception_ptr(std::bad_alloc()), Message::OutOfMemory,
         "out of memory"},
        {"any other exception", std::make_exception_ptr(std::out_of_range("column 7")),
         Message::DrawFailed, "column 7"},
        {"not an exception class", std::make_exception_ptr(42), Message::DrawFailed,
         "an error of unknown type"},
    };
    for (const auto& c : cases) {
        const run::Failure f = run::failure_of(c.error);
        EXPECT_EQ(f.message, c.message) << c.name;
        EXPECT_EQ(f.reason, c.reason) << c.name;
        // Whatever went in, the message failure_of returns must count as a failure for is_failure.
        EXPECT_TRUE(run::is_failure(f.message)) << c.name;
    }
}

}  // namespace
