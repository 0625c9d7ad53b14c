#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The first readings after the two players were started together, taken close together. Told
// to start in one call, two players are now and then heard milliseconds apart all the same: a
// busy moment holds back one player's start at the sound server (through PulseAudio 5-9 ms,
// through PipeWire a graph cycle). Both players' readings show such a gap from the first
// moments both play; left to the follower's first decision, two seconds on, it was heard as an
// echo for seconds.
class StartCheck {
public:
    enum class Verdict {
        Reading,   // not decided yet: read again soon
        Together,  // the readings agree on a gap too small to make up now
        Apart,     // the readings agree on a gap to make up at once: gap()
        Undecided  // no agreement in the time given: the follower reads on as usual
    };

    void begin();
    void end() { m_running = false; }
    bool running() const { return m_running; }

    // One reading: both positions and the gap between them, and the gap from which the two
    // count as apart.
    Verdict read(double position1, double position2, double gap, double apartFrom);
    // The gap the agreeing readings found.
    double gap() const { return m_gap; }

private:
    bool m_running = false;
    int m_taken = 0;
    std::optional<std::pair<double, double>> m_last;
    std::vector<double> m_gaps;
    double m_gap = 0.0;
};
