#pragma once
// How far a typed word is from a dictionary word, weighted by how people mistype: ten for an
// ordinary edit (a letter put in, left out or replaced), less for the slips that happen most.
#include <string_view>

namespace kiv
{

inline constexpr int kEditCost = 10;

// The cheapest way (weighted) to turn the candidate into the typed word, both upper case, by
// these edits:
//   left out a letter of the candidate:      10, 4 when it is one of a doubled pair (ACROSS), 6 for
//                                             an H after W, R, C, G, S, T or P (WHICH, RHYTHM)
//   typed a letter the candidate lacks:       10, 4 when it doubles its neighbour (UNTILL), 7 when a
//                                             key beside it
//   typed one letter for another:             10, 5 vowel for vowel, 7 a neighbouring key or a letter
//                                             that spells the same sound (C/K/S, I/Y, G/J, S/Z, F/V)
//   swapped two neighbouring letters:         5, 4 for two vowels (RECIEVE)
// An edit of the first letter costs 4 more: writers seldom get it wrong. A word of the same
// letters with one of them moved elsewhere (TOUNGE for TONGUE) costs 8 at most.
int TypingCost(std::string_view typed, std::string_view candidate);

// Whether two upper-case letters are neighbouring keys of the usual typewriter layout.
bool AreNeighbourKeys(char a, char b);

} // namespace kiv
