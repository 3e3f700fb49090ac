// The status dot pulses on the window's clock only while the card asks for
// it, the window animates and motion is not reduced; it stops as soon as one
// of those no longer holds.
#include "hub/rail/RailStatusDot.h"

#include "core/time/VirtualClock.h"
#include "ui/environment/DesktopMotion.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(RailStatusDotTest, PulsesOnlyWhileAskedAndTheWindowMoves)
{
    const struct {
        const char* name;
        bool animates;
        bool reduceMotion;
        bool pulses;
    } cases[] = {
        {"moving", true, false, true},
        {"reduced motion", true, true, false},
        {"still window", false, false, false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        VirtualClock clock;
        QWidget host;
        PortalEnvironment environment;
        environment.clock = &clock;
        environment.animates = example.animates;
        environment.reduceMotion = example.reduceMotion;
        PortalEnvironment::set(&host, environment);
        auto* dot = new RailStatusDot(&host);
        host.show();

        dot->setLook(Portal::color(Portal::Tokens::green), true);
        EXPECT_EQ(dot->isPulsing(), example.pulses);
        clock.advance(3s);
        EXPECT_EQ(dot->isPulsing(), example.pulses) << "a pulse starts again after each one";

        dot->setLook(Portal::color(Portal::Tokens::green), false);
        EXPECT_FALSE(dot->isPulsing());
        clock.advance(2s);
        EXPECT_FALSE(dot->isPulsing());
    }
}

TEST(RailStatusDotTest, FollowsTheDesktopTurningMotionOffAndOnMidPulse)
{
    VirtualClock clock;
    QWidget host;
    PortalEnvironment environment;
    environment.clock = &clock; // no choice of its own about motion
    PortalEnvironment::set(&host, environment);
    auto* dot = new RailStatusDot(&host);
    host.show();
    dot->setLook(Portal::color(Portal::Tokens::green), true);
    ASSERT_TRUE(dot->isPulsing());

    DesktopMotion::shared().setReduced(true);
    EXPECT_FALSE(dot->isPulsing());
    DesktopMotion::shared().setReduced(false);
    EXPECT_TRUE(dot->isPulsing());

    // A window that chose motion keeps it whatever the desktop says.
    environment.reduceMotion = false;
    PortalEnvironment::set(&host, environment);
    DesktopMotion::shared().setReduced(true);
    EXPECT_TRUE(dot->isPulsing());
}
