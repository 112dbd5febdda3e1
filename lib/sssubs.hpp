// Substring store: variable-length strings kept by handle.
#pragma once

#include <string>
#include <string_view>

void SSINIT(int imsg, int mode, int& maxss, int& lastcl);
void S2IN(int& n, std::string_view string);
int IS2IN(std::string_view string);
int IS2INU(std::string_view string);
int IS2INF(bool upflag, std::string_view string);
void SSGET(int n, std::string& text);
std::string SSGETF(int n, int len);
bool SSEQ(int n1, int n2);
void SSDEL(int& n);
void SSPACK(int& last);
// The plotter borrows the top of the store as scratch: lower LASTCL by
// COUNT characters, and restore it afterwards (followed by SSPACK).
int sslower(int count);  // returns the first borrowed position
void ssrestore();
// Where handle N's string lies (0, 0 when it is free), the next free
// position and the current limit; the character at POS (diagnostics, tests).
void sspos(int n, int& beg, int& end, int& next, int& lastcl);
char sschar(int pos);
