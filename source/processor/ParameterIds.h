/*
 * The string IDs under which the layout registers each parameter; the processor and the follower
 * look values up by the same strings, and a saved state stores values under them.
 */
#pragma once

namespace tollvane::ParameterIds
{
inline constexpr const char* density = "density";
inline constexpr const char* swing = "swing";
inline constexpr const char* humanize = "humanize";
inline constexpr const char* fillLength = "fillLength";
inline constexpr const char* key = "key";
inline constexpr const char* section = "section";
inline constexpr const char* style = "style";
inline constexpr const char* playMode = "playMode";
inline constexpr const char* variation = "variation";
inline constexpr const char* velocity = "velocity";
inline constexpr const char* audioBypass = "audioBypass";
} // namespace tollvane::ParameterIds
