// Records what a tab strip tells its host, in order, as short texts: "TabPressed 1",
// "changed SelectedTab", "redraw", "MouseDown 1 0 10 5", ... so a test can compare sequences.
#pragma once

#include "tabstrip/xpBrennTab.h"

#include <QObject>
#include <algorithm>
#include <string>
#include <vector>

namespace morvane::testing_support {

// Listens to the strip's signals and appends one text per signal. The connected functions run
// inside the emitting call, so the list keeps the order of emission and each entry sees the
// strip's state at that moment. The strip must outlive the log's use of it, as only a reference is
// kept.
class EventLog
{
public:
    explicit EventLog(xpBrennTab& strip) : m_strip(strip)
    {
        QObject::connect(&strip, &xpBrennTab::TabPressed, &m_context,
                         [this](std::int16_t previous) {
                             // What a host's handler sees: the argument and the new selection.
                             add("TabPressed " + std::to_string(previous) + " now " +
                                 std::to_string(m_strip.SelectedTab()));
                         });
        QObject::connect(&strip, &xpBrennTab::PropertyChanged, &m_context,
                         [this](const QString& name) { add("changed " + name.toStdString()); });
        QObject::connect(&strip, &xpBrennTab::Redrawn, &m_context, [this] { add("redraw"); });
        mouse(&xpBrennTab::MouseIn, "MouseIn");
        mouse(&xpBrennTab::MouseOut, "MouseOut");
        mouse(&xpBrennTab::MouseDown, "MouseDown");
        mouse(&xpBrennTab::MouseUp, "MouseUp");
    }

    const std::vector<std::string>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    // Counts entries equal to the whole text, so arguments have to match too.
    long count(const std::string& event) const
    {
        return std::count(m_events.begin(), m_events.end(), event);
    }
    long countStartingWith(const std::string& prefix) const
    {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        return std::count_if(m_events.begin(), m_events.end(),
                             [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    }

private:
    void add(std::string event) { m_events.push_back(std::move(event)); }

    // One template serves the four mouse signals, which share their parameters. `name` is kept as
    // a pointer, so it must outlive the connection; the callers pass literals.
    template <class Signal> void mouse(Signal signal, const char* name)
    {
        QObject::connect(&m_strip, signal, &m_context,
                         [this, name](std::int16_t button, std::int16_t shift, float x, float y) {
                             add(std::string(name) + " " + std::to_string(button) + " " +
                                 std::to_string(shift) + " " + fmt(x) + " " + fmt(y));
                         });
    }
    static std::string fmt(float v)
    {
        // to_string gives six decimals; trailing zeros go first, then a bare point: "10.000000"
        // becomes "10" and "2.500000" becomes "2.5".
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') {
            s.pop_back();
        }
        return s;
    }

    xpBrennTab& m_strip;
    std::vector<std::string> m_events;
    // Declared last, so it is destroyed first, while m_events still exists for any signal handler.
    QObject m_context; // its end disconnects the log from the strip
};

} // namespace morvane::testing_support
