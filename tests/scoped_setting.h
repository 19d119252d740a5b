// A switch of the library set for one scope: the value it had comes back
// however the scope is left, so a failing check cannot leave it set for the
// tests that follow.
#pragma once

template <typename T>
class scoped_setting {
public:
    scoped_setting(T& target, T value) : target_(target), saved_(target) { target_ = value; }
    ~scoped_setting() { target_ = saved_; }
    scoped_setting(const scoped_setting&) = delete;
    scoped_setting& operator=(const scoped_setting&) = delete;

private:
    T& target_;
    T saved_;
};
