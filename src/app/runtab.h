// SPDX-License-Identifier: Apache-2.0
#ifndef RUNTAB_H
#define RUNTAB_H

#include "core/values/runrequest.h"

// What every tab of the window gives: the run its inputs ask for now.
class RunTab
{
public:
    virtual ~RunTab() = default;
    virtual RunRequest request() const = 0;
};

#endif // RUNTAB_H
