/*
 * Tests the single-instance guard. Only one TInstanceCheck can exist at a time, and Instance()
 * points at it until it is deleted. NewInstanceHandler lets a new start go on while no check
 * exists. Once a check exists, the handler refuses the start and passes the split command line to
 * OnNewInstance. SplitCommandLine breaks a line at spaces and keeps quoted parts whole, quotes
 * included.
 */
#include "app/instance_check.h"
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

TEST(InstanceCheck, OnlyOnePerProcess)
{
    QWidget w;
    auto* first = CreateInstanceCheck(&w);
    EXPECT_EQ(first->objectName(), "InstanceCheck1");
    EXPECT_EQ(first->parent(), &w);
    // Building a second check must throw, so reaching ADD_FAILURE means the one-per-process rule
    // did not hold.
    try {
        TInstanceCheck second(&w);
        ADD_FAILURE() << "a second one was created";
    } catch (const ECreateError& e) {
        EXPECT_STREQ(e.what(), "Es kann nur ein einziges TInstanceCheck-Objekt erstellt werden");
    }
    EXPECT_EQ(TInstanceCheck::Instance(), first);
    EXPECT_EQ(w.findChildren<TInstanceCheck*>().size(), 1);
    // Deleting the first check frees the slot, so a new one can then be built on the stack.
    delete first;
    EXPECT_EQ(TInstanceCheck::Instance(), nullptr);
    TInstanceCheck again(&w);
    EXPECT_EQ(TInstanceCheck::Instance(), &again);
}

TEST(InstanceCheck, AnswersAndFrontsTheWindow)
{
    bool allow = false;
    // No check exists yet, so the handler has no one to pass the start to and leaves allow true.
    NewInstanceHandler(1, u"tunaris", allow);
    EXPECT_TRUE(allow) << "without a main window the new start goes on";

    QWidget w;
    w.show();
    w.showMinimized();
    {
        // Without a handler the start is refused and nothing comes to the front.
        TInstanceCheck bare(&w);
        // allow starts true so that the expectation shows the handler itself set it false.
        allow = true;
        NewInstanceHandler(1, u"tunaris", allow);
        EXPECT_FALSE(allow);
        EXPECT_TRUE(w.isMinimized());
    }
    TInstanceCheck* check = CreateInstanceCheck(&w);
    std::vector<QStringList> params;
    check->OnNewInstance = [&](TInstanceCheck* sender, uint32_t pid, const QStringList& p, bool& a) {
        EXPECT_EQ(sender, check);
        EXPECT_EQ(pid, 77u);
        params.push_back(p);
        // Forwards to the program's own handler; the test expects it to refuse the start and
        // restore the minimized window.
        InstanceCheck1NewInstance(sender, pid, p, a);
    };
    allow = true;
    NewInstanceHandler(77, u"/usr/bin/tunaris \"/music/a b.mp3\"", allow);
    EXPECT_FALSE(allow);
    ASSERT_EQ(params.size(), 1u);
    // The quoted path stays one parameter with its quotes, and the pid 77 reaches the callback
    // unchanged.
    EXPECT_EQ(params[0], QStringList({"/usr/bin/tunaris", "\"/music/a b.mp3\""}));
    EXPECT_FALSE(w.isMinimized());
}

TEST(InstanceCheck, SplitCommandLine)
{
    struct Case {
        QString line;
        QStringList params;
    };
    // Only spaces separate entries. A leading space gives an empty first entry, while runs of
    // spaces and a trailing space add no empty entries. A tab stays inside its entry, an unclosed
    // quote runs to the end, and quotes inside a word keep the word whole.
    const Case cases[] = {
        {"tunaris", {"tunaris"}},
        {"tunaris a  b", {"tunaris", "a", "b"}},
        {" tunaris", {"", "tunaris"}},
        {"tunaris \"a b\" c", {"tunaris", "\"a b\"", "c"}},
        {"tunaris \"a b c", {"tunaris", "\"a b c"}},
        {"tunaris a\tb", {"tunaris", "a\tb"}},
        {"tunaris x\"a b\"y z", {"tunaris", "x\"a b\"y", "z"}},
        {"tunaris a ", {"tunaris", "a"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(SplitCommandLine(c.line), c.params);
    }
}
