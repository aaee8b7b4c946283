/*
 * Builds the loop's JSON by hand: a header with length and transposition, one object per note
 * formatted through a line buffer, then closing brackets chosen by whether any note was written.
 */
#include "cli/NoteListJson.h"

#include <cstdio>

namespace tollvane::cli
{
std::string noteListToJson (const NoteList& notes, int lengthSteps, int transposeSemitones)
{
    std::string json = "{\n  \"lengthSteps\": " + std::to_string (lengthSteps) + ",\n  \"transposeSemitones\": "
                       + std::to_string (transposeSemitones) + ",\n  \"notes\": [";

    char line[160];
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& note = notes[i];
        // Every note but the first is preceded by a comma, so the array never ends with a trailing
        // comma.
        std::snprintf (line,
                       sizeof line,
                       "%s\n    { \"startStep\": %d, \"lengthSteps\": %d, \"noteNumber\": %d, \"velocity\": %.9g }",
                       i == 0 ? "" : ",",
                       note.startStep,
                       note.lengthSteps,
                       note.noteNumber,
                       (double) note.velocity);
        json += line;
    }
    // No notes gives "notes": []; otherwise the closing bracket goes on its own line.
    json += notes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}
} // namespace tollvane::cli
