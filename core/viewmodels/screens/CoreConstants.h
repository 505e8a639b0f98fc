/*
 * Gives read access to nine texts that the constructor sets; the getters return references into
 * the object, so such a reference must not outlive it.
 */
#pragma once

#include <string>

namespace tavlo::viewmodels {

// Fixed texts of the application core, kept together for the screens that show or pass them.
class CoreConstants {
public:
    CoreConstants();

    const std::string& Constant1() const { return constant1_; }
    const std::string& Constant2() const { return constant2_; }
    const std::string& Constant3() const { return constant3_; }
    const std::string& Constant4() const { return constant4_; }
    const std::string& Constant5() const { return constant5_; }
    const std::string& Constant6() const { return constant6_; }
    const std::string& Constant7() const { return constant7_; }
    const std::string& Constant8() const { return constant8_; }
    const std::string& Constant9() const { return constant9_; }

private:
    // Members are initialised in this order, whatever the order of the constructor's list, so keep
    // the two the same when adding one.
    std::string constant1_;
    std::string constant2_;
    std::string constant3_;
    std::string constant4_;
    std::string constant5_;
    std::string constant6_;
    std::string constant7_;
    std::string constant8_;
    std::string constant9_;
};

} // namespace tavlo::viewmodels
