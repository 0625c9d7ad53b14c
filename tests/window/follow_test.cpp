#include <algorithm>

#include "PlayerFollower.h"
#include "WindowFixture.h"

// Player 2 keeps with player 1 while both play from an aligned start: by speed, never by seeking.

namespace {

struct Drift {
    const char* name;
    std::vector<double> gaps;  // player 1's position minus player 2's, one per reading
    double rateAfter;
    double speed = 1.0;
    // What player 1's readings come from.
    IMediaPlayer::Reading from = IMediaPlayer::Reading::Sound;
};

constexpr auto kPictures = IMediaPlayer::Reading::Pictures;
constexpr auto kBesidePictures = IMediaPlayer::Reading::SoundBesidePictures;
constexpr auto kConverted = IMediaPlayer::Reading::ConvertedSound;

std::vector<double> readings(int count, double gap) {
    return std::vector<double>(count, gap);
}

// Eight readings make one decision.
std::vector<double> times8(double gap) {
    return readings(8, gap);
}

std::vector<double> then(std::vector<double> first, const std::vector<double>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Drift kDrifts[] = {
    {"BehindCatchesUp", times8(0.040), 1.01},
    {"AheadWaits", times8(-0.040), 0.99},
    {"ReadingsOffBothWaysPlayOn",
     {0.005, -0.005, 0.005, -0.005, 0.005, -0.005, 0.005, -0.005},
     1.0},
    // 40 ms at one percent take 4 s, 16 readings; what they read does not count.
    {"KeepsCatchingUpForTheTimeTheGapTakes", then(times8(0.040), readings(15, -0.5)), 1.01},
    {"NormalSpeedOnceTheGapIsMadeUp", then(times8(0.040), readings(16, 0.040)), 1.0},
    {"NormalSpeedOnceTheGapAheadIsMadeUp", then(times8(-0.040), readings(16, 0.0)), 1.0},
    {"GapLeftAfterwardsIsMadeUpAgain", then(times8(0.040), then(readings(16, 0.0), times8(0.020))),
     1.01},
    {"SmallGapLeftAfterwardsIsLeftAlone",
     then(times8(0.040), then(readings(16, 0.0), times8(0.0015))), 1.0},
    // A few milliseconds read once may be the readings' own error for a moment.
    {"ASmallGapReadOnceIsLeftAlone", times8(0.003), 1.0},
    {"ASmallGapReadAgainIsMadeUp", then(times8(0.003), times8(0.003)), 1.006},
    {"ASmallGapOnEitherSideIsLeftAlone", then(times8(0.003), times8(-0.003)), 1.0},
    {"ASmallGapAfterAJumpIsReadAgain", then(times8(0.003), then({0.030}, times8(0.003))), 1.0},
    // 11 ms, one PipeWire cycle, made up in five readings: slower than one percent, not 2.5 ms
    // past it.
    {"AGapOfACycleIsMadeUpExactly", times8(0.011), 1.0088},
    // An echo a busy machine made: 100 ms made up in 4 s, not 10 s at one percent.
    {"FarBehindCatchesUpFaster", times8(0.100), 1.025},
    {"AsFastAsFourPercent", times8(0.900), 1.04},
    // Readings from before the jump would halve the average, and so the speed.
    {"AJumpInTheGapIsMeasuredAfresh", then(readings(4, 0.0), times8(0.100)), 1.025},
    // PipeWire moved player 2 by a graph cycle while both played: made up whole, at once.
    {"ACycleStepWhilePlayingIsMeasuredAfresh", then(readings(4, 0.0), times8(0.0107)),
     1.0 + 0.0107 / 1.25},
    {"TooFarApartToBeDriftIsLeftAlone", then({1.5}, times8(0.040)), 1.01},
    {"SeekOnOwnBarWhileCatchingUpStopsIt", then(times8(0.040), {-3.0}), 1.0},
    {"ReadingsBeforeASeekOnOwnBarDoNotCount", then(times8(0.040), then({2.0}, times8(0.001))), 1.0},
    // Readings of pictures are this far off: only a gap of drift is made up.
    {"MovingPictureLeavesASmallGapAlone", times8(0.010), 1.0, 1.0, kPictures},
    {"MovingPictureReadingsAverageASmallStep", then(readings(4, 0.012), readings(4, 0.024)), 1.009,
     1.0, kPictures},
    {"MovingPictureMakesUpAGapOfDrift", then(times8(0.010), times8(0.020)), 1.01, 1.0, kPictures},
    // Sound read beside moving pictures is a few milliseconds off, a graph cycle is not.
    {"BesidePicturesAFewMillisecondsAreLeftAlone", times8(0.003), 1.0, 1.0, kBesidePictures},
    {"BesidePicturesACycleIsMadeUp", times8(0.011), 1.0088, 1.0, kBesidePictures},
    // Sound PipeWire converts reads up to 10 ms behind what is heard from the start on: only what
    // changes from there is made up.
    {"ConvertedSoundTakesTheFirstGapForTheReadingsOwn", then(times8(0.009), times8(0.009)), 1.0,
     1.0, kConverted},
    {"ConvertedSoundMakesUpACycleStepFromThere", then(times8(0.009), times8(0.020)), 1.0088, 1.0,
     kConverted},
    {"ConvertedSoundLeavesAFewMillisecondsAlone", then(times8(0.009), times8(0.012)), 1.0, 1.0,
     kConverted},
    // A percent of the speed is as little heard at any speed; at half speed 40 ms of the
    // recording take 8 s.
    {"AtHalfSpeedAPercentOfTheSpeed", readings(39, 0.040), 0.505, 0.5},
    {"AtHalfSpeedTheGapTakesTwiceAsLong", readings(40, 0.040), 0.5, 0.5},
    // Away from the normal speed readings are as rough as those of pictures: a small gap leaves
    // player 2's speed untouched.
    {"AwayFromTheNormalSpeedASmallGapIsLeftAlone", times8(0.008), 1.0, 0.75},
    {"AwayFromTheNormalSpeedAGapOfDriftIsMadeUp", times8(0.020),
     0.75 * (1.0 + 0.020 / (11 * 0.1875)), 0.75},
};

// Two fake players and the follower between them.
struct FollowedPair {
    PlayerCallLog log;
    FakePlayer player1{"wmp1", log};
    FakePlayer player2{"wmp2", log};
    PlayerFollower follower;
};

class Following : public ::testing::TestWithParam<Drift>, protected FollowedPair {
protected:
    void SetUp() override {
        player1.playing = player2.playing = true;
        follower.engage();
    }
    void read(double gap) {
        player1.position = 100.0 + gap;
        player2.position = 100.0;
        follower.sample(player1, player2);
    }
    // Eight readings 40 ms behind: player 2 catches up at one percent.
    void fallBehind() {
        for (const double gap : times8(0.040))
            read(gap);
        ASSERT_NEAR(player2.rate, 1.01, 1e-9);
    }
};

TEST_P(Following, SetsPlayer2sSpeedFromTheAverageGap) {
    player1.from = GetParam().from;
    if (GetParam().speed != 1.0)
        follower.setSpeed(GetParam().speed);
    for (const double gap : GetParam().gaps)
        read(gap);
    EXPECT_NEAR(player2.rate, GetParam().rateAfter, 1e-9);
    EXPECT_TRUE(follower.engaged());
    EXPECT_DOUBLE_EQ(player1.rate, 1.0) << "player 1 is the reference";
    EXPECT_EQ(player2.position, 100.0) << "no seek";
}

INSTANTIATE_TEST_SUITE_P(Gaps, Following, ::testing::ValuesIn(kDrifts), byName);

TEST_F(Following, EitherPlayerStoppingOnItsOwnEndsItAtNormalSpeed) {
    for (FakePlayer* stopping : {&player1, &player2}) {
        SetUp();
        fallBehind();
        stopping->playing = false;
        read(0.040);
        EXPECT_NEAR(player2.rate, 1.0, 1e-9);
        EXPECT_FALSE(follower.engaged());
    }
}

TEST_F(Following, APlayerThatFailsEndsItAndASpeedNotSetIsTriedAgain) {
    fallBehind();
    log.failOn("wmp2.currentPosition");
    read(0.040);
    EXPECT_FALSE(follower.engaged());
    EXPECT_NEAR(player2.rate, 1.0, 1e-9);

    follower.engage();
    fallBehind();
    log.failOn("wmp2.setRate");
    follower.disengage(player2);
    follower.disengage(player2);
    EXPECT_NEAR(player2.rate, 1.0, 1e-9);
}

// The first readings after a start, 25 ms apart: a start heard apart is made up at once, in one
// stretch at four percent, and the follower then reads every 250 ms as before.
struct StartReadings {
    const char* name;
    // Player 1's position minus player 2's, one per reading, both moving on; `kStanding` for
    // a reading in which player 2 has not moved on from the last, `kBothStanding` neither.
    std::vector<double> gaps;
    double rateAfter;
    int nextReadingIn;
    IMediaPlayer::Reading from = IMediaPlayer::Reading::Sound;
};

constexpr double kStanding = 99.0;
constexpr double kBothStanding = 98.0;  // neither player has moved on

const StartReadings kStarts[] = {
    {"BehindIsMadeUpAtOnce", {kStanding, 0.007, 0.007, 0.007, 0.007}, 1.04, 175},
    {"AheadIsMadeUpAtOnce", {kStanding, -0.007, -0.007, -0.007, -0.007}, 0.96, 175},
    // A graph cycle through PipeWire.
    {"ACycleApartIsMadeUpExactly",
     {kStanding, 0.0107, 0.0107, 0.0107, 0.0107},
     1.0 + 0.0107 / 0.268,
     268},
    {"TogetherIsLeftToTheFollower", {kStanding, 0.001, 0.0012, 0.0008, 0.001}, 1.0, 250},
    {"ReadingsNotYetAgreedAreReadAgainSoon", {kStanding, 0.007, 0.007, 0.007}, 1.0, 25},
    // One reading tens of milliseconds off, as now and then in the first moments.
    {"AReadingFarOffIsNotTaken", {0.007, 0.058, 0.007, 0.007, 0.007}, 1.0, 25},
    {"AgreeingReadingsAfterOneFarOffCount", {0.007, 0.058, 0.007, 0.007, 0.007, 0.007}, 1.04, 175},
    // A player still standing where it started: what it reads is not what will be heard.
    {"APlayerNotMovingYetIsNotRead", {0.007, 0.007, kStanding, 0.007, 0.007, 0.007}, 1.0, 25},
    {"PlayersStandingAreNotRead",
     {0.007, kBothStanding, kBothStanding, kBothStanding, kBothStanding},
     1.0,
     25},
    {"ReadingsThatNeverAgreeAreLeftToTheFollower",
     {0.004, 0.008, 0.004, 0.008, 0.004, 0.008, 0.004, 0.008, 0.004, 0.008, 0.004, 0.008, 0.004,
      0.008, 0.004, 0.008},
     1.0,
     250},
    // Through PulseAudio readings are 2-3 ms off now and then, for seconds.
    {"AFewMillisecondsAreLeftToTheFollower", readings(4, 0.003), 1.0, 250},
    // More than a busy moment makes: left to the follower, should the first readings be wrong.
    {"FarApartIsLeftToTheFollower", readings(4, 0.060), 1.0, 250},
    // Readings of pictures are rougher: a gap below that of drift is left alone.
    {"PicturesTenMillisecondsApartAreLeftAlone", readings(4, 0.010), 1.0, 250, kPictures},
    // Where PipeWire converts, the first readings are off by their own gap, which the first
    // decision takes.
    {"ConvertedSoundIsLeftToTheFirstDecision", readings(4, 0.008), 1.0, 250,
     IMediaPlayer::Reading::ConvertedSound},
};

class FollowingFromTheStart : public ::testing::TestWithParam<StartReadings>,
                              protected FollowedPair {};

TEST_P(FollowingFromTheStart, MakesUpAStartHeardApartAtOnce) {
    player1.playing = player2.playing = true;
    player1.from = GetParam().from;
    follower.engageAtStart();
    EXPECT_EQ(follower.nextReadingIn(), 25);
    // Where both were started, as read before either moves on.
    player1.position = 10.0;
    player2.position = 9.9;
    follower.sample(player1, player2);
    for (const double gap : GetParam().gaps) {
        if (gap != kBothStanding)
            player1.position += 0.025;
        if (gap != kStanding && gap != kBothStanding)
            player2.position = player1.position - gap;
        follower.sample(player1, player2);
    }
    EXPECT_NEAR(player2.rate, GetParam().rateAfter, 1e-9);
    EXPECT_EQ(follower.nextReadingIn(), GetParam().nextReadingIn);
    // Left alone is left alone throughout: no stretch made up and ended on the way.
    const auto speedChanges = std::count_if(log.calls.begin(), log.calls.end(), [](const auto& c) {
        return c.starts_with("wmp2.setRate");
    });
    EXPECT_EQ(speedChanges, GetParam().rateAfter == 1.0 ? 0 : 1)
        << testing::PrintToString(log.calls);
}

INSTANTIATE_TEST_SUITE_P(Starts, FollowingFromTheStart, ::testing::ValuesIn(kStarts), byName);

// The stretch ends at the next reading; from there the follower measures as after any start.
TEST_F(Following, AStartMadeUpEndsAtNormalSpeedAndIsMeasuredAsUsual) {
    follower.engageAtStart();
    player1.position = player2.position = 10.0;
    for (int reading = 0; reading < 5; ++reading) {
        follower.sample(player1, player2);
        player1.position += 0.025;
        player2.position = player1.position - 0.006;
    }
    ASSERT_NEAR(player2.rate, 1.04, 1e-9);
    ASSERT_EQ(follower.nextReadingIn(), 150);
    follower.sample(player1, player2);
    EXPECT_NEAR(player2.rate, 1.0, 1e-9);
    EXPECT_EQ(follower.nextReadingIn(), 250);
    // A gap still read then is made up by the usual decisions.
    for (const double gap : times8(0.040))
        read(gap);
    EXPECT_NEAR(player2.rate, 1.01, 1e-9);
}

// At an offset and a drift, player 2 keeps to its own moment of player 1's second, at the
// drift's speed.
TEST_F(Following, AtAnOffsetPlayer2KeepsToTheSameMomentAtTheDriftsSpeed) {
    constexpr double kRate = 1.0 + 200e-6;
    follower.setOffset({5.0, 200.0});
    follower.keepToBaseRate(player2);
    EXPECT_NEAR(player2.rate, kRate, 1e-12);
    player1.position = 100.0;
    player2.position = 5.0 + 100.0 * kRate - 0.040;  // 40 ms behind its moment
    for (int i = 0; i < 8; ++i)
        follower.sample(player1, player2);
    EXPECT_NEAR(player2.rate, kRate + 0.01, 1e-9) << "40 ms made up in 4 s";
    follower.disengage(player2);
    EXPECT_NEAR(player2.rate, 1.0, 1e-12);
}

// Through the window: F3 starts the following, every command that stops or moves the players
// ends it, and player 2 is back at normal speed before that command goes on.
TEST_F(WindowFixture, PlayBothLetsPlayer2FollowUntilTheNextCommand) {
    window->geladen1 = window->geladen2 = true;
    stand(10.0, false, 10.0, false);
    window->play_both();
    ASSERT_TRUE(window->following());
    ASSERT_EQ(window->followingEvery(), 25) << "the start is read close together";
    for (int reading = 0; reading < 5; ++reading) {
        window->follow_player1();
        p1->position += 0.025;
        p2->position = p1->position - 0.008;
    }
    ASSERT_GT(p2->rate, 1.0);
    EXPECT_EQ(window->followingEvery(), 200) << "8 ms made up in one stretch";
    players.clear();
    window->pause_both();
    EXPECT_FALSE(window->following());
    ASSERT_FALSE(players.calls.empty());
    EXPECT_EQ(players.calls.front(), "wmp2.setRate(1)");
    EXPECT_DOUBLE_EQ(p2->rate, 1.0);
    EXPECT_EQ(p2->position, p1->position) << "aligned by the pause, not by the follower";
}

// A sound server that comes back while both play: each player's sound starts again when its
// output happens to open; the window starts both again from player 1's second, as F3 does.
TEST_F(WindowFixture, SoundBackWithItsServerStartsBothAgainTogether) {
    window->geladen1 = window->geladen2 = true;
    stand(10.0, false, 10.0, false);
    window->play_both();
    p1->position = 12.5;
    p2->position = 12.47;
    players.clear();
    p2->returns = 1;
    window->follow_player1();
    const std::vector<std::string> restart{
        "wmp1.pause", "wmp2.pause", "wmp1.currentPosition", "wmp2.setCurrentPosition(12.5)",
        "wmp1.play",  "wmp2.play"};
    EXPECT_NE(
        std::search(players.calls.begin(), players.calls.end(), restart.begin(), restart.end()),
        players.calls.end())
        << testing::PrintToString(players.calls);
    // Once only: the follower then reads on, as after F3.
    players.clear();
    window->follow_player1();
    EXPECT_TRUE(called("wmp2.currentPosition"));
    EXPECT_FALSE(called("wmp1.pause"));
}

}  // namespace
