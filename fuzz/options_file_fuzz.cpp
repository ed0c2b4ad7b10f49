// The options file as the program meets it at start: read over the defaults, filled when it
// was never initialised, its numbers bounded as the options dialog keeps them. What is
// written back reads back completely as the same bytes.
#include <cstdint>

#include "app/options_record.h"
#include "app/options_record_file.h"
#include "options/option_rules.h"
#include "support/fuzz_check.h"

using namespace tobrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    OptionRec options;
    decode_option_rec(bytes, options);
    if (options.initialised == 0) options_init(options);

    const QByteArray written = encode_option_rec(options);
    OptionRec again;
    FUZZ_CHECK(decode_option_rec(written, again));
    FUZZ_CHECK(encode_option_rec(again) == written);

    bound_option_nums(options);
    FUZZ_CHECK(options.nums[option_num::history_shown] >= 1 &&
               options.nums[option_num::history_shown] <= history_size);
    FUZZ_CHECK(options.nums[option_num::line_width] >= 1);
    return 0;
}
