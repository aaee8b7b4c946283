#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's named colours, shared by its construction, its painting and the look and feel.
namespace tollvane::palette
{
inline const juce::Colour background { 0xFF08090B };
inline const juce::Colour panel { 0xFF111317 };
inline const juce::Colour panelOutline { 0xFF3A3F46 };
inline const juce::Colour panelInner { 0xFF050608 };
inline const juce::Colour textSubtle { 0xFFC2B7A2 };
inline const juce::Colour labelToneMain { 0xFFD8C39A };
inline const juce::Colour accentOrange { 0xFFD07F3C };
inline const juce::Colour woodDark { 0xFF5F3417 };
inline const juce::Colour woodLight { 0xFFB56932 };
} // namespace tollvane::palette
