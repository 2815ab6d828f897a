#include "run/run_failure.h"

#include <new>

#include "chart/errors.h"
#include "run/input_table.h"
#include "table/errors.h"
#include "zephra/errors.h"

namespace run {

Failure failure_of(std::exception_ptr error) {
    // Most specific first: a derived class must come before its base.
    try {
        std::rethrow_exception(error);
    } catch (const RunFailure& e) {
        return {e.id(), e.reason()};
    } catch (const InputError& e) {
        return {Message::InvalidInput, e.what()};
    } catch (const table::ChangedError& e) {
        return {Message::InputChanged, e.what()};
    } catch (const table::Error& e) {
        // Whatever stops the reading, running out of memory on a huge file included
        // (table::OutOfMemoryError), means the same to the user: the input cannot be used.
        return {Message::InvalidInput, e.what()};
    } catch (const chart::ExportError& e) {
        return {Message::WriteFailed, e.what()};
    } catch (const chart::OptionError& e) {
        return {Message::DrawFailed, e.what()};
    } catch (const chart::Error& e) {
        return {Message::DrawFailed, e.what()};
    } catch (const zephra::Error& e) {
        return {Message::DrawFailed, e.what()};
    } catch (const std::bad_alloc&) {
        return {Message::OutOfMemory, "out of memory"};
    } catch (const std::exception& e) {
        return {Message::DrawFailed, e.what()};
    } catch (...) {
        return {Message::DrawFailed, "an error of unknown type"};
    }
}

}  // namespace run
