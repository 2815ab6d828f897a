#pragma once

#include "run/message_sink.h"

namespace bench {

// A run's message sink for benchmarks: the messages are not what is measured.
class QuietSink : public run::MessageSink {
public:
    void update_message(const QString&) override {}
};

}  // namespace bench
