#include "StartCheck.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// Readings of two players heard together agree within a fraction of a millisecond once both
// play; in the first moments one reading is now and then tens of milliseconds off.
constexpr std::size_t kAgreeing = 4;
constexpr double kAgreeWithin = 0.001;
// How many readings the check takes at the most.
constexpr int kMostReadings = 16;
// A start held back by a busy moment comes a few milliseconds apart, a graph cycle or two. A
// gap larger than this is left to the follower: read wrongly in the first moments, it would be
// made up by seconds of the wrong speed.
constexpr double kApartAtMost = 0.050;
}  // namespace

void StartCheck::begin() {
    m_running = true;
    m_taken = 0;
    m_last.reset();
    m_gaps.clear();
    m_gap = 0.0;
}

StartCheck::Verdict StartCheck::read(double position1, double position2, double gap,
                                     double apartFrom) {
    if (!m_running)
        return Verdict::Undecided;
    // A player still standing where it was started has not been heard yet: what its position
    // says of the gap is not what will be heard.
    const bool bothMove = m_last && position1 > m_last->first && position2 > m_last->second;
    m_last = {position1, position2};
    if (!bothMove) {
        m_gaps.clear();
    } else {
        m_gaps.push_back(gap);
        if (m_gaps.size() > kAgreeing)
            m_gaps.erase(m_gaps.begin());
        const auto [least, most] = std::minmax_element(m_gaps.begin(), m_gaps.end());
        if (m_gaps.size() == kAgreeing && *most - *least <= kAgreeWithin) {
            m_running = false;
            m_gap = std::accumulate(m_gaps.begin(), m_gaps.end(), 0.0) /
                    static_cast<double>(m_gaps.size());
            if (std::fabs(m_gap) >= kApartAtMost)
                return Verdict::Undecided;
            return std::fabs(m_gap) >= apartFrom ? Verdict::Apart : Verdict::Together;
        }
    }
    if (++m_taken >= kMostReadings) {
        m_running = false;
        return Verdict::Undecided;
    }
    return Verdict::Reading;
}
