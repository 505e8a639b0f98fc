#pragma once

namespace tavlo::kit {

// An item of a list that loads its content (a picture, a programme) only while its row shows.
class LoadableEntity {
public:
    virtual ~LoadableEntity() = default;
    virtual void Load() = 0;
    virtual void StopLoading() = 0;
};

} // namespace tavlo::kit
