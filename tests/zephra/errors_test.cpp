/*
 * Checks the error hierarchy, the wording of the dispatch messages and the package constants.
 * Every specific error derives from zephra::Error, and Error derives from std::runtime_error, so
 * one catch of the base handles any of them.
 */
#include "zephra/errors.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "zephra/constants.h"

namespace {

TEST(ZephraErrors, FiveKindsUnderOneBase) {
    static_assert(std::is_base_of_v<std::runtime_error, zephra::Error>);
    static_assert(std::is_base_of_v<zephra::Error, zephra::InvalidValueError>);
    static_assert(std::is_base_of_v<zephra::Error, zephra::InvalidArgumentError>);
    static_assert(std::is_base_of_v<zephra::Error, zephra::UnsupportedItemError>);
    static_assert(std::is_base_of_v<zephra::Error, zephra::NotImplementedError>);
    static_assert(std::is_base_of_v<zephra::Error, zephra::GeneralError>);
    // When the error is caught through the base, what() returns the message text unchanged.
    try {
        throw zephra::UnsupportedItemError(zephra::msg::kCannotHandlePatches);
    } catch (const zephra::Error& e) {
        EXPECT_STREQ(e.what(), "Can't handle patches");
    }
}

TEST(ZephraErrors, DispatchMessagesListTheKnownNames) {
    EXPECT_EQ(zephra::msg::unknownTypeMessage("polar", {"zephraaxes", "windaxes"}),
              "typ='polar' but it might be in ['zephraaxes', 'windaxes']");
    EXPECT_EQ(zephra::msg::unknownKindMessage(
                  "pie", {"contour", "contourf", "box", "bar", "pdf", "scatter"}),
              "kind='pie' but it must be in ['contour', 'contourf', 'box', 'bar', 'pdf', "
              "'scatter']");
    // An empty name and an empty list still format, giving empty quotes and empty brackets.
    EXPECT_EQ(zephra::msg::unknownKindMessage("", {}), "kind='' but it must be in []");
}

TEST(ZephraConstants, Values) {
    EXPECT_EQ(zephra::ZBASE, -1000);
    EXPECT_STREQ(zephra::VAR_DEFAULT, "speed");
    EXPECT_STREQ(zephra::DIR_DEFAULT, "direction");
    EXPECT_EQ(zephra::FIGSIZE_DEFAULT[0], 8.0);
    EXPECT_EQ(zephra::FIGSIZE_DEFAULT[1], 8.0);
    EXPECT_EQ(zephra::DPI_DEFAULT, 80);
    EXPECT_STREQ(zephra::CALM_CIRCLE_COLOR, "red");
    EXPECT_EQ(zephra::CALM_CIRCLE_ALPHA, 0.4);
}

}  // namespace
