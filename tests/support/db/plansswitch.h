#pragma once

#include "platform/ado/sqlite/plans/speedplans.h"

// Turns the engine's plans on or off for as long as it lives, then back as they were: a table
// of statements runs once with each setting.
class PlansSwitch
{
public:
    explicit PlansSwitch(bool on) : m_was(ado::sqlite::SpeedPlans::enabled())
    {
        ado::sqlite::SpeedPlans::setEnabled(on);
    }
    ~PlansSwitch() { ado::sqlite::SpeedPlans::setEnabled(m_was); }
    PlansSwitch(const PlansSwitch &) = delete;
    PlansSwitch &operator=(const PlansSwitch &) = delete;

private:
    bool m_was;
};
