#pragma once

#include <memory>
#include <string>

namespace eng {

// A sound asset: a name and a length in seconds. A cheap shared handle; a default-made clip is "none".
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, float lengthSeconds)
        : data_(std::make_shared<const Data>(
              Data{std::move(name), lengthSeconds < 0.f ? 0.f : lengthSeconds})) {}

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const { return data_ ? data_->name : none(); }
    float length() const { return data_ ? data_->length : 0.f; }

    // The same asset (two "none" clips are equal).
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

private:
    struct Data {
        std::string name;
        float length;
    };
    static const std::string& none() {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<const Data> data_;
};

} // namespace eng
