/*
 * Turns note text into timed notes and holds the key-detection test cases. appendMusic splits a
 * text into space-separated tokens, strips velocity and length from each, splits chords on '+',
 * and turns each name into a pitch through pitchOfName. notesOf calls appendMusic for each repeat
 * of a case's music and then for each repeat of its follow-on music, carrying one beat counter
 * through all of them so the parts follow on. keyCases builds the case table once and returns the
 * same vector on every call.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

// Music in known keys, written as a musician would read it, for the key detection tests.
//
// A note is NAME[:BEATS][@VELOCITY]: "F#4:1.5@70" is the F sharp above middle C for a beat and a
// half, struck at 70; beats default to 1, velocity to 90. "C3+E4+G4:2" is a chord; "r:1" a rest.
// Notes follow each other in the order written.
namespace tollvane::test
{
// One sounding note. pitch is a MIDI note number, startBeat is where the note begins (counted from
// 0 at the start of the case), and beats is its length. Notes of one chord share startBeat and
// beats.
struct WrittenNote
{
    int pitch;
    double startBeat, beats;
    int velocity;
};

// The repeats and thenRepeats counts say how many times each text is played in a row. With
// thenRepeats 0 the thenMusic text is never read. bpm is only carried here; the player turns beats
// into samples with it.
struct KeyCase
{
    const char* name;
    const char* music;
    int repeats; // how often `music` is played in a row
    const char* thenMusic; // played after it (a modulation), or empty
    int thenRepeats;
    // For major music the table expects the tonic of the relative minor: C major cases read "A", D
    // major "B" and G major "E". Minor music reads its own tonic.
    const char* expectedKey; // what KEY should read ("E"), or "-" when detection must refuse
    bool ambiguous; // modal or blues: the answer is not asserted
    double bpm;
};

// A letter's position in the letters string is its pitch class: C 0, D 2, E 4, F 5, G 7, A 9, B
// 11. One sharp or flat may follow, then the octave, with octave 4 starting at 60: F#4 is 12 × 5 +
// 6 = 66 and Bb4 is 12 × 5 + 10 = 70. A flat on C gives a pitch class of −1, so Cb4 lands on 59,
// the B below.
inline int pitchOfName (const std::string& name)
{
    static const char* const letters = "C D EF G A B";
    const auto letter = std::string (letters).find (name.at (0));
    auto pitchClass = (int) letter;
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        pitchClass += 1, ++i;
    else if (i < name.size() && name[i] == 'b')
        pitchClass -= 1, ++i;
    // stoi reads the octave including a minus sign, so C-1 is note 0.
    return 12 * (std::stoi (name.substr (i)) + 1) + pitchClass;
}

inline void appendMusic (const std::string& text, double& beat, std::vector<WrittenNote>& out)
{
    // The text is split on single spaces. Two spaces in a row give an empty token, which is
    // skipped. The last token ends at the end of the text because find's npos is clamped to the
    // size.
    size_t pos = 0;
    while (pos < text.size())
    {
        const auto end = std::min (text.find (' ', pos), text.size());
        auto token = text.substr (pos, end - pos);
        pos = end + 1;
        if (token.empty())
            continue;

        // The '@' part is cut off before the ':' part, so a token must be written
        // NAME:BEATS@VELOCITY. With the order swapped, as in "C4@70:2", stoi stops at the colon
        // and the length is lost, leaving 1 beat.
        auto velocity = 90;
        if (const auto at = token.find ('@'); at != std::string::npos)
            velocity = std::stoi (token.substr (at + 1)), token.resize (at);
        auto beats = 1.0;
        if (const auto colon = token.find (':'); colon != std::string::npos)
            beats = std::stod (token.substr (colon + 1)), token.resize (colon);

        // A rest adds no notes but still moves the beat on by its length.
        if (token != "r")
            for (size_t from = 0; from <= token.size();)
            {
                // Each '+' ends one chord note. After the last note, plus is the token size and
                // from moves past it, which ends the loop. Every note of the chord gets the same
                // start, length and velocity.
                const auto plus = std::min (token.find ('+', from), token.size());
                out.push_back ({ pitchOfName (token.substr (from, plus - from)), beat, beats, velocity });
                from = plus + 1;
            }
        // The beat moves once per token, so a chord takes the time of a single note.
        beat += beats;
    }
}

inline std::vector<WrittenNote> notesOf (const KeyCase& c)
{
    std::vector<WrittenNote> notes;
    // One beat counter runs through every repeat and the follow-on music, so each repeat starts
    // where the last ended. For example, four two-beat chords repeated twice end at beat 16.
    double beat = 0.0;
    for (int i = 0; i < c.repeats; ++i)
        appendMusic (c.music, beat, notes);
    for (int i = 0; i < c.thenRepeats; ++i)
        appendMusic (c.thenMusic, beat, notes);
    return notes;
}

// Public-domain tunes (openings) and textbook progressions, at 120 BPM unless said otherwise.
inline const std::vector<KeyCase>& keyCases()
{
    // Block chords, two beats each, bass an octave or two below.
    static const std::vector<KeyCase> cases {
        { "Twinkle, Twinkle (C major)",
          "C4 C4 G4 G4 A4 A4 G4:2 F4 F4 E4 E4 D4 D4 C4:2 G4 G4 F4 F4 E4 E4 D4:2 G4 G4 F4 F4 E4 E4 D4:2 "
          "C4 C4 G4 G4 A4 A4 G4:2 F4 F4 E4 E4 D4 D4 C4:2",
          1,
          "",
          0,
          "A",
          false,
          120.0 },
        { "Ode to Joy (D major)",
          "F#4 F#4 G4 A4 A4 G4 F#4 E4 D4 D4 E4 F#4 F#4:1.5 E4:0.5 E4:2 "
          "F#4 F#4 G4 A4 A4 G4 F#4 E4 D4 D4 E4 F#4 E4:1.5 D4:0.5 D4:2",
          1,
          "",
          0,
          "B",
          false,
          120.0 },
        { "Minuet in G (G major)",
          "D5 G4:0.5 A4:0.5 B4:0.5 C5:0.5 D5 G4 G4 E5 C5:0.5 D5:0.5 E5:0.5 F#5:0.5 G5 G4 G4 "
          "C5 D5:0.5 C5:0.5 B4:0.5 A4:0.5 B4 C5:0.5 B4:0.5 A4:0.5 G4:0.5 F#4 G4:0.5 A4:0.5 B4:0.5 G4:0.5 A4:3 "
          "D5 G4:0.5 A4:0.5 B4:0.5 C5:0.5 D5 G4 G4 E5 C5:0.5 D5:0.5 E5:0.5 F#5:0.5 G5 G4 G4 "
          "C5 D5:0.5 C5:0.5 B4:0.5 A4:0.5 B4 C5:0.5 B4:0.5 A4:0.5 G4:0.5 A4 B4:0.5 A4:0.5 G4:0.5 F#4:0.5 G4:3",
          1,
          "",
          0,
          "E",
          false,
          120.0 },
        { "Amazing Grace (F major)",
          "C4 F4:2 A4:0.5 F4:0.5 A4:2 G4 F4:2 D4 C4:2 C4 F4:2 A4:0.5 F4:0.5 A4:2 G4 C5:5 "
          "A4 C5:1.5 A4:0.5 C5:0.5 A4:0.5 F4:2 C4 D4:1.5 F4:0.5 F4:0.5 D4:0.5 C4:2 C4 F4:2 A4:0.5 F4:0.5 A4:2 G4 F4:5",
          1,
          "",
          0,
          "D",
          false,
          120.0 },
        { "Frere Jacques (F major)",
          "F4 G4 A4 F4 F4 G4 A4 F4 A4 A#4 C5:2 A4 A#4 C5:2 C5:0.5 D5:0.5 C5:0.5 A#4:0.5 A4 F4 "
          "C5:0.5 D5:0.5 C5:0.5 A#4:0.5 A4 F4 F4 C4 F4:2 F4 C4 F4:2",
          1,
          "",
          0,
          "D",
          false,
          120.0 },
        { "Yankee Doodle (Bb major)",
          "Bb4 Bb4 C5 D5 Bb4 D5 C5 F4 Bb4 Bb4 C5 D5 Bb4:2 A4:2 Bb4 Bb4 C5 D5 Eb5 D5 C5 Bb4 A4 F4 G4 A4 Bb4:2 Bb4:2",
          1,
          "",
          0,
          "G",
          false,
          120.0 },
        { "Greensleeves (A minor)",
          "A4 C5:2 D5 E5:1.5 F5:0.5 E5 D5:2 B4 G4:1.5 A4:0.5 B4 C5:2 A4 A4:1.5 G#4:0.5 A4 B4:2 G#4 E4:2 "
          "A4 C5:2 D5 E5:1.5 F5:0.5 E5 D5:2 B4 G4:1.5 A4:0.5 B4 C5:1.5 B4:0.5 A4 G#4:1.5 F#4:0.5 G#4 A4:3",
          1,
          "",
          0,
          "A",
          false,
          120.0 },
        { "God Rest Ye Merry, Gentlemen (E minor)",
          "E4 E4 B4 B4 A4 G4 F#4 E4 D4 E4 F#4 G4 A4 B4:3 E4 E4 B4 B4 A4 G4 F#4 E4 D4 E4 F#4 G4 A4 B4:3 "
          "B4 C5 A4 B4 C5 D5 E5 B4 A4 G4 E4 F#4 G4 A4:2 G4 A4 B4:2 C5 B4 A4 G4 F#4 E4 G4:0.5 F#4:0.5 E4 D4 G4:2 "
          "F#4 G4 A4:2 B4 C5 D5 E5 B4 A4 G4 F#4 E4:3",
          1,
          "",
          0,
          "E",
          false,
          120.0 },
        { "Korobeiniki (A minor)",
          "E5 B4:0.5 C5:0.5 D5 C5:0.5 B4:0.5 A4 A4:0.5 C5:0.5 E5 D5:0.5 C5:0.5 B4:1.5 C5:0.5 D5 E5 C5 A4 A4:2 "
          "D5:1.5 F5:0.5 A5 G5:0.5 F5:0.5 E5:1.5 C5:0.5 E5 D5:0.5 C5:0.5 B4 B4:0.5 C5:0.5 D5 E5 C5 A4 A4:2",
          1,
          "",
          0,
          "A",
          false,
          120.0 },
        { "D minor phrase, harmonic minor",
          "D4 F4 A4 D5 C#5 D5 A4 F4 G4 A#4 A4 G4 F4 E4 D4:2",
          1,
          "",
          0,
          "D",
          false,
          120.0 },
        { "I-IV-V-I in G major",
          "G2+B3+D4+G4:2 C3+C4+E4+G4:2 D3+A3+D4+F#4:2 G2+B3+D4+G4:2",
          2,
          "",
          0,
          "E",
          false,
          120.0 },
        { "i-iv-V-i in C minor",
          "C3+C4+Eb4+G4:2 F2+C4+F4+Ab4:2 G2+B3+D4+G4:2 C3+C4+Eb4+G4:2",
          2,
          "",
          0,
          "C",
          false,
          120.0 },
        { "ii-V-I in Bb major, sevenths",
          "C3+Bb3+Eb4+G4:2 F2+A3+Eb4+F4:2 Bb2+A3+D4+F4:4",
          2,
          "",
          0,
          "G",
          false,
          120.0 },
        { "i-VI-III-VII in F# minor",
          "F#2+F#3+A3+C#4:2 D2+F#3+A3+D4:2 A2+E3+A3+C#4:2 E2+E3+G#3+B3:2",
          2,
          "",
          0,
          "F#",
          false,
          120.0 },
        { "I-V-vi-iii-IV-I-IV-V in D major",
          "D3+F#3+A3+D4:2 A2+E3+A3+C#4:2 B2+F#3+B3+D4:2 F#2+F#3+A3+C#4:2 G2+G3+B3+D4:2 D3+F#3+A3+D4:2 "
          "G2+G3+B3+D4:2 A2+E3+A3+C#4:2",
          1,
          "",
          0,
          "B",
          false,
          120.0 },
        { "i-iv-v-i in E minor, natural",
          "E2+E3+G3+B3:2 A2+E3+A3+C4:2 B2+D3+F#3+B3:2 E2+E3+G3+B3:2",
          2,
          "",
          0,
          "E",
          false,
          120.0 },
        { "i-V-i-iv-V-i in G# minor",
          "G#2+G#3+B3+D#4:2 D#2+D#3+G3+A#3:2 G#2+G#3+B3+D#4:2 C#3+C#4+E4+G#4:2 D#2+D#3+G3+A#3:2 G#2+G#3+B3+D#4:4",
          1,
          "",
          0,
          "G#",
          false,
          120.0 },
        { "Modulation: C minor, then the last 32 seconds in E minor",
          "C3+C4+Eb4+G4:2 F2+C4+F4+Ab4:2 G2+B3+D4+G4:2 C3+C4+Eb4+G4:2",
          6,
          "E2+E3+G3+B3:2 A2+E3+A3+C4:2 B2+D#3+F#3+B3:2 E2+E3+G3+B3:2",
          9,
          "E",
          false,
          120.0 },
        { "Modulation at 240 BPM: the last 16 bars in E minor, C minor before",
          "C3+C4+Eb4+G4:2 F2+C4+F4+Ab4:2 G2+B3+D4+G4:2 C3+C4+Eb4+G4:2",
          12,
          "E2+E3+G3+B3:2 A2+E3+A3+C4:2 B2+D#3+F#3+B3:2 E2+E3+G3+B3:2",
          7,
          "E",
          false,
          240.0 },
        { "Scarborough Fair (D dorian)",
          "D4:2 D4 A4:2 A4 E4:1.5 F4:0.5 E4 D4:3 A4 C5:2 D5 C5:2 A4 B4 G4 A4 A4:3",
          1,
          "",
          0,
          "D",
          true,
          120.0 },
        { "Drunken Sailor (D dorian)",
          "A4:0.5 A4:0.5 A4:0.5 A4:0.5 A4:0.5 A4:0.5 A4:0.5 D4 F4 A4 G4:0.5 G4:0.5 G4:0.5 G4:0.5 G4:0.5 G4:0.5 G4:0.5 "
          "C4 E4 G4 A4:0.5 A4:0.5 A4:0.5 A4:0.5 A4:0.5 A4:0.5 A4:0.5 B4 C5 D5 C5 A4 G4 E4 D4:2 D4:2",
          1,
          "",
          0,
          "D",
          true,
          120.0 },
        { "Twelve-bar blues in A, dominant sevenths",
          "A2+E3+G3+C#4:4 A2+E3+G3+C#4:4 A2+E3+G3+C#4:4 A2+E3+G3+C#4:4 D3+F#3+A3+C4:4 D3+F#3+A3+C4:4 "
          "A2+E3+G3+C#4:4 A2+E3+G3+C#4:4 E3+G#3+B3+D4:4 D3+F#3+A3+C4:4 A2+E3+G3+C#4:4 E3+G#3+B3+D4:4",
          1,
          "",
          0,
          "F#",
          true,
          120.0 },
        { "Chromatic scale up and down",
          "C4 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4 B4 B4 A#4 A4 G#4 G4 F#4 F4 E4 D#4 D4 C#4 C4",
          1,
          "",
          0,
          "-",
          false,
          120.0 },
        { "Twelve-tone row",
          "E4 F4 G4 C#4 F#4 D#4 D4 G#4 A4 C4 A#4 B4",
          2,
          "",
          0,
          "-",
          false,
          120.0 },
        { "Whole-tone scale",
          "C4 D4 E4 F#4 G#4 A#4 C5 A#4 G#4 F#4 E4 D4",
          2,
          "",
          0,
          "-",
          false,
          120.0 },
        { "Too few notes",
          "D4 F4 A4 D5 C5:2",
          1,
          "",
          0,
          "-",
          false,
          120.0 },
        { "Too few pitch classes",
          "D4 A4 D4 A4 F4 D5 A4 D4 A4 D4",
          1,
          "",
          0,
          "-",
          false,
          120.0 },
    };
    // The vector is built on the first call and kept for the rest of the run, so every caller sees
    // the same cases in the same order.
    return cases;
}
} // namespace tollvane::test
