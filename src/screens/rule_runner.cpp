// The one runner of the country rules: it prints a rule's opening, asks its
// question, shows refusals and retries as the verdicts say, and hands over
// to the ending.
#include "screens/screens.h"

namespace tarven {

namespace {

void print_lines(Console& c, std::span<const std::string_view> lines) {
    for (std::string_view line : lines) c.print_line(line);
}

Answer ask(Session& s, const Question& question) {
    Console& c = s.console;
    Answer answer;
    if (question.kind == AnswerKind::text) {
        answer.text = upper_case(c.ask_text(question.prompt));
    } else {
        answer.number = c.ask_number(question.prompt);
        if (question.topic == Topic::county) s.county = answer.number;  // one value for every county question
    }
    return answer;
}

Next ending(Ending e) {
    switch (e) {
    case Ending::bad_callsign: return {warn_bad_callsign};
    case Ending::not_eu: return {reject_not_eu};
    case Ending::another_search: break;
    }
    return {ask_another_search};
}

}  // namespace

Next run_rule(Session& s, const Rule& rule) {
    Console& c = s.console;
    print_lines(c, rule.opening);
    Verdict verdict = rule.decide(s.parts, nullptr);
    for (;;) {
        switch (verdict.kind) {
        case Verdict::Kind::placed:
            s.region = verdict.region;
            return {show_result};
        case Verdict::Kind::declined:
            print_lines(c, verdict.lines);
            return ending(verdict.ending);
        case Verdict::Kind::refused:  // only an answer is refused; here for completeness
        case Verdict::Kind::ask: break;
        }
        const Question question = verdict.question;
        const Answer answer = ask(s, question);
        verdict = rule.decide(s.parts, &answer);
        if (verdict.kind != Verdict::Kind::refused) continue;
        if (verdict.bell) c.beep();
        if (verdict.retry == Retry::cleared_opening) c.clear_screen();
        print_lines(c, verdict.lines);
        if (verdict.retry == Retry::prompt) {
            verdict = Verdict::ask(question);
        } else {
            print_lines(c, rule.opening);
            verdict = rule.decide(s.parts, nullptr);
        }
    }
}

}  // namespace tarven
