#include "sim/Judge.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

template <class... Values> files::TMessage say(const char* wording, Values&&... values) {
    return files::Say("sim", wording, std::forward<Values>(values)...);
}

std::int64_t milliseconds(std::int64_t us) {
    return us / 1000;
}

TPoint pointOf(double x, double y) {
    return {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
}

struct TNearest {
    double distance = std::numeric_limits<double>::infinity();
    double x = 0;
    double y = 0;
};

void nearestOnSegment(double px, double py, double x1, double y1, double x2, double y2,
                      TNearest& best) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / length2, 0.0, 1.0) : 0.0;
    const double cx = x1 + t * dx;
    const double cy = y1 + t * dy;
    const double d = std::hypot(cx - px, cy - py);
    if (d < best.distance)
        best = {d, cx, cy};
}

// What the robot standing at the pose touched: a wall or a box, and the point of it nearest.
struct TTouch {
    bool box = false;
    TPoint point;
};

TTouch touched(const TFloor& floor, const TPose& pose) {
    TNearest wall;
    for (const TWall& w : floor.walls)
        nearestOnSegment(pose.x, pose.y, w.from.x, w.from.y, w.to.x, w.to.y, wall);
    TNearest box;
    for (const TBox& b : floor.boxes) {
        const double x0 = b.corner.x, y0 = b.corner.y;
        const double x1 = x0 + b.width, y1 = y0 + b.height;
        nearestOnSegment(pose.x, pose.y, x0, y0, x1, y0, box);
        nearestOnSegment(pose.x, pose.y, x1, y0, x1, y1, box);
        nearestOnSegment(pose.x, pose.y, x1, y1, x0, y1, box);
        nearestOnSegment(pose.x, pose.y, x0, y1, x0, y0, box);
    }
    const TNearest& nearest = box.distance < wall.distance ? box : wall;
    return {box.distance < wall.distance, pointOf(nearest.x, nearest.y)};
}

} // namespace

TJudge::TJudge(TChallenge challenge) : m_challenge(std::move(challenge)) {
    m_met.assign(m_challenge.rules.size(), false);
    for (const TRule& rule : m_challenge.rules) {
        m_checkpoints += rule.kind == TRuleKind::Visit ? 1 : 0;
        m_noTouch = m_noTouch || rule.kind == TRuleKind::NoTouch;
    }
}

void TJudge::prepare(TSimulator& simulator) const {
    simulator.setFloor(m_challenge.floor);
    for (std::size_t i = 0; i < kInputCount; ++i)
        simulator.clearInput(static_cast<TInput>(i));
    for (const auto& [input, value] : m_challenge.inputs) {
        // Held to what the model's input can read (the challenge was read for the built-in one).
        const TInputRange range = simulator.inputRange(input);
        simulator.setInput(input, std::clamp(value, range.least, range.most));
    }
    simulator.setStepLimit(kJudgeStepLimit);
}

void TJudge::start(const TSimulator& simulator) {
    m_met.assign(m_challenge.rules.size(), false);
    m_visited = 0;
    m_verdict.reset();
    observe(simulator);
}

void TJudge::decide(TVerdict verdict) {
    if (!m_verdict)
        m_verdict = std::move(verdict);
}

void TJudge::observe(const TSimulator& simulator) {
    const std::int64_t now = simulator.timeUs();
    // Only at the judge's own times, so that a run cut into frames of any length is judged as
    // a run in one go.
    if (m_verdict || (now % kJudgeSliceUs != 0 && !simulator.finished() && now < timeLimitUs()))
        return;
    const TPose& pose = simulator.pose();
    // What can never hold again decides at once; a touch comes first, as it happened no later
    // than now.
    if (m_noTouch) {
        if (const auto& contact = simulator.world().firstContact()) {
            const TTouch touch = touched(simulator.world().floor(), contact->pose);
            for (std::size_t i = 0; i < m_challenge.rules.size(); ++i) {
                if (m_challenge.rules[i].kind != TRuleKind::NoTouch)
                    continue;
                decide({false, contact->us, TFault::Touched,
                        touch.box ? say(ZV_TRANSLATABLE("sim", "touched a box at %1 ms"),
                                        milliseconds(contact->us))
                                  : say(ZV_TRANSLATABLE("sim", "touched a wall at %1 ms"),
                                        milliseconds(contact->us)),
                        i, touch.point});
                return;
            }
        }
    }
    for (std::size_t i = 0; i < m_challenge.rules.size(); ++i) {
        const TRule& rule = m_challenge.rules[i];
        if (rule.kind == TRuleKind::NoTouch || rule.kind == TRuleKind::MustEnd)
            continue;
        const bool inside = rule.area.contains(pose.x, pose.y);
        if (rule.kind == TRuleKind::Avoid && inside) {
            m_met[i] = true;
            decide(
                {false, now, TFault::Entered,
                 say(ZV_TRANSLATABLE("sim", "entered an avoided area at %1 ms"), milliseconds(now)),
                 i, pointOf(pose.x, pose.y)});
            return;
        }
        if (rule.kind == TRuleKind::Reach && inside)
            m_met[i] = true;
        if (rule.kind == TRuleKind::Goal)
            m_met[i] = inside; // where it is now
    }
    // The checkpoints in order: several overlapping may be entered at once.
    for (std::size_t i = 0; i < m_challenge.rules.size() && m_visited < m_checkpoints; ++i) {
        const TRule& rule = m_challenge.rules[i];
        if (rule.kind == TRuleKind::Visit && rule.number == m_visited + 1 &&
            rule.area.contains(pose.x, pose.y)) {
            m_met[i] = true;
            ++m_visited;
        }
    }
    if (simulator.status().state == TRunState::Error) {
        decide({false, now, TFault::RunError,
                say(ZV_TRANSLATABLE("sim", "stopped with an error at %1 ms: line %2: %3"),
                    milliseconds(now), simulator.status().line, simulator.status().message),
                std::nullopt, pointOf(pose.x, pose.y)});
        return;
    }
    if (simulator.finished() || now >= timeLimitUs())
        conclude(simulator);
}

void TJudge::conclude(const TSimulator& simulator) {
    const TPose& pose = simulator.pose();
    const std::int64_t now = simulator.timeUs();
    const TPoint here = pointOf(pose.x, pose.y);
    for (std::size_t i = 0; i < m_challenge.rules.size(); ++i) {
        const TRule& rule = m_challenge.rules[i];
        switch (rule.kind) {
        case TRuleKind::Goal:
            if (!rule.area.contains(pose.x, pose.y))
                return decide({false, now, TFault::Goal,
                               say(ZV_TRANSLATABLE("sim", "did not end inside the goal")), i,
                               here});
            break;
        case TRuleKind::Reach:
            if (!m_met[i])
                return decide(
                    {false, now, TFault::Reach,
                     say(ZV_TRANSLATABLE("sim", "target area %1 not reached"), rule.number), i,
                     here});
            break;
        case TRuleKind::Visit:
            if (m_visited < rule.number)
                return decide(
                    {false, now, TFault::Checkpoint,
                     say(ZV_TRANSLATABLE("sim", "checkpoint %1 not visited"), rule.number), i,
                     here});
            break;
        case TRuleKind::MustEnd:
            if (simulator.status().state != TRunState::Ended)
                return decide(
                    {false, now, TFault::NoEnd,
                     say(ZV_TRANSLATABLE("sim", "did not end within %1 ms"), m_challenge.timeMs), i,
                     here});
            break;
        case TRuleKind::Avoid:
        case TRuleKind::NoTouch:
            break; // looked at all along
        }
    }
    decide({true, now, TFault::None, {}, std::nullopt, std::nullopt});
}

void TJudge::runFor(TSimulator& simulator, std::int64_t us, std::uint64_t maxSteps) {
    const std::int64_t limit = timeLimitUs();
    const std::int64_t now = simulator.timeUs();
    const std::int64_t end = us >= limit - now ? limit : now + us;
    const std::uint64_t stepsBefore = simulator.steps();
    while (!m_verdict) {
        const std::int64_t t = simulator.timeUs();
        const std::uint64_t begun = simulator.steps() - stepsBefore;
        if (t >= limit || simulator.finished()) {
            observe(simulator); // decides
            return;
        }
        if (t >= end || begun >= maxSteps)
            return;
        const std::int64_t next = std::min(end, (t / kJudgeSliceUs + 1) * kJudgeSliceUs);
        simulator.runFor(next - t, maxSteps - begun);
        observe(simulator);
    }
}

void TJudge::step(TSimulator& simulator) {
    bool begun = simulator.inProgress();
    while (!m_verdict) {
        const std::int64_t t = simulator.timeUs();
        if (t >= timeLimitUs() || simulator.finished()) {
            observe(simulator); // decides
            return;
        }
        if (begun && !simulator.inProgress())
            return;
        const std::uint64_t before = simulator.steps();
        const std::int64_t next = std::min(timeLimitUs(), (t / kJudgeSliceUs + 1) * kJudgeSliceUs);
        simulator.runFor(next - t, begun ? 0 : 1);
        begun = begun || simulator.steps() != before;
        observe(simulator);
    }
}

void TJudge::run(TSimulator& simulator) {
    while (!m_verdict)
        runFor(simulator, timeLimitUs());
}

std::string ReasonText(const TVerdict& verdict) {
    return verdict.passed ? std::string() : verdict.reason.English();
}

} // namespace sim
