// A log annotated against the resolver: every record gets the region, or
// the status, that the call and its answer get when typed at the screens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "answers/annotate.h"
#include "answers/portable_call.h"
#include "answers/written_answer.h"
#include "rules/rules.h"
#include "text/text.h"

namespace tarven {
namespace {

std::string f(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

std::vector<std::string> spread_of_calls() {
    std::vector<std::string> calls;
    for (char first : std::string("23579ACDEFGHILMOPSTVYZ")) {
        for (char second : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            for (char area : std::string("0123789M")) calls.push_back(std::string{first, second, area} + "ABC");
        }
    }
    for (const char* call : {"SV2ABC/A", "SV8ABC/3", "IK2ABC/8", "OEM6ABC", "HAM5ABC", "SM7ABC/P", "CT1ABC/9",
                             "I1A^", "F/ON4ABC", "DL"}) {
        calls.push_back(call);
    }
    return calls;
}

TEST(Annotation, AgreesWithTheResolverOnEveryRecord) {
    // Each call alone, and each call that asks with answers of both kinds,
    // so that every call comes many times.
    struct Asked {
        std::string call;
        std::optional<std::string> answer;
    };
    std::vector<Asked> asked;
    const std::vector<std::string> answers = {"C", "Z", "j", "TO", "rm", "M", "W", "052", "75", "6", "41",
                                              "1000", "-1", "six", "1 2", "40000"};
    for (const std::string& call : spread_of_calls()) {
        asked.push_back({call, std::nullopt});
        if (resolve(call).status != Status::needs_answer) continue;
        for (const std::string& answer : answers) asked.push_back({call, answer});
    }
    std::string log = "<EOH>\n";
    for (const Asked& a : asked) {
        log += f("CALL", a.call) + (a.answer ? " " + f("APP_TARVEN_ANSWER", *a.answer) : "") + " <EOR>\n";
    }

    MemorySource in(log);
    StringSink out;
    const LogCounts counts = annotate_log(in, out, [](const LogNotice& n) { ADD_FAILURE() << n.message; });
    ASSERT_EQ(counts.records, asked.size());

    std::size_t i = 0;
    for (const AdifSegment& s : read_segments(out.text)) {
        if (s.kind != SegmentKind::record) continue;
        ASSERT_LT(i, asked.size());
        const Asked& a = asked[i++];
        // The logbook judges a portable call by its home call, and an
        // answer as written: a whole postal code gives its figures, a name
        // its code.
        const std::string judged(home_call(a.call).call);
        const Resolution alone = resolve(judged);
        const Resolution r = a.answer && alone.status == Status::needs_answer
                                 ? resolve_written(decompose(judged), alone, *a.answer)
                                 : alone;
        SCOPED_TRACE(a.call + " " + a.answer.value_or("(none)"));
        const AdifField* er = s.field("APP_TARVEN_ER");
        const AdifField* status = s.field("APP_TARVEN_STATUS");
        if (r.status == Status::placed) {
            ASSERT_NE(er, nullptr);
            EXPECT_EQ(er->value, std::to_string(r.region));
            ASSERT_NE(s.field("APP_TARVEN_ER_NAME"), nullptr);
            std::string ascii;
            append_cp850_as_ascii(ascii, region_name(r.region));
            EXPECT_EQ(s.field("APP_TARVEN_ER_NAME")->value, ascii);
            if (judged == a.call) EXPECT_EQ(status, nullptr);
            else EXPECT_EQ(status->value, "placed: by its home call " + judged);
        } else {
            EXPECT_EQ(er, nullptr);
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->value.substr(0, status->value.find(':')), status_name(r.status));
        }
    }
    EXPECT_EQ(i, asked.size());
}

}  // namespace
}  // namespace tarven
