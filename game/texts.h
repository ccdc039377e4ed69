// The game's screen texts as Windows-1250 bytes (the fonts are indexed by
// byte value); each comment shows the text as it reads.
#pragma once

namespace texts {
// One text a line, split only where a hex escape must end:
// clang-format off
// VELMORK 1.2
inline constexpr char TitleText[] = "VELMORK 1.2";
// ===========
inline constexpr char UnderlineText[] = "===========";
// Jednoduchá hra, kde je na stole položeno několik sirek.
inline constexpr char Rule1[] = "Jednoduch\xE1 hra, kde je na stole polo\x9E" "eno n\xECkolik sirek.";
// Hráč nebo počítač si střídavě bere 3, 2 nebo 1 sirku.
inline constexpr char Rule2[] = "Hr\xE1\xE8 nebo po\xE8\xEDta\xE8 si st\xF8\xED" "dav\xEC bere 3, 2 nebo 1 sirku.";
// Ten, kdo si vezme poslední sirku, vyhrál...
inline constexpr char Rule3[] = "Ten, kdo si vezme posledn\xED sirku, vyhr\xE1l...";
// Hra se ovladá klávesami 1 2 a 3 na munerické klávesnici.
inline constexpr char Rule4[] = "Hra se ovlad\xE1 kl\xE1vesami 1 2 a 3 na munerick\xE9 kl\xE1vesnici.";
// Začíná vždy hráč.
inline constexpr char Rule5[] = "Za\xE8\xEDn\xE1 v\x9E" "dy hr\xE1\xE8.";
// Napsal tým Velmork, 2026
inline constexpr char Credit1[] = "Napsal t\xFDm Velmork, 2026";
// telefon: +420 000 000 000
inline constexpr char Credit2[] = "telefon: +420 000 000 000";
// e-mail: hra@velmork.example
inline constexpr char Credit3[] = "e-mail: hra@velmork.example";
// NĚCO STISKNI
inline constexpr char PressKey[] = "N\xCC" "CO STISKNI";
// aktuální stav: 
inline constexpr char StateText[] = "aktu\xE1ln\xED stav: ";
// hraje: počítač
inline constexpr char ComputerPlays[] = "hraje: po\xE8\xEDta\xE8";
// hraje: hráč
inline constexpr char PlayerPlays[] = "hraje: hr\xE1\xE8";
// poslení tah
inline constexpr char LastMove[] = "poslen\xED tah";
//  - hráče:    
inline constexpr char PlayerLine[] = " - hr\xE1\xE8" "e:    ";
//  - počítače: 
inline constexpr char ComputerLine[] = " - po\xE8\xEDta\xE8" "e: ";
// Vyhrál jste!
inline constexpr char PlayerWon[] = "Vyhr\xE1l jste!";
// Vyhral pocitac!
inline constexpr char ComputerWon[] = "Vyhral pocitac!";
// Pokračovat? (a/n)
inline constexpr char Continue[] = "Pokra\xE8ovat? (a/n)";
// clang-format on
}  // namespace texts
