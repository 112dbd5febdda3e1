// Substring store: variable-length strings kept by handle for the whole run.
// A handle is 1..100 (0 means none; 1 is the permanent "*", a wildcard
// name); the strings lie in one area of 16384 characters, each from a
// position 4k+1 and followed by the separator "%", and keep the declared
// length of the text they were stored from, trailing blanks included.
// Storing before SSINIT, and a bad handle given to SSGET or SSDEL, are
// program errors: the run ends through WOE(0).
#pragma once

#include <string>
#include <string_view>

// Sets the store up, every string forgotten.  IMSG: the unit of its
// messages.  MODE: what a store does when no handle or no room is left:
// negative, no message, handle 1 returned; 0, the messages, then WOE(0);
// 1, the messages, handle 1 returned; 2 or more, the messages, then
// WOE(MODE).  MAXSS := the number of handles, LASTCL := the characters of
// the area.
void SSINIT(int imsg, int mode, int& maxss, int& lastcl);
// Stores STRING in the lowest free handle, N := that handle; the area is
// compacted first when the string does not fit behind the last one.
void S2IN(int& n, std::string_view string);
// S2IN as a function: the handle.
int IS2IN(std::string_view string);
// The same, the stored copy upper-cased (STRING itself is left alone).
int IS2INU(std::string_view string);
// The same, upper-cased when UPFLAG.
int IS2INF(bool upflag, std::string_view string);
// TEXT := the string of handle N, blank-padded or cut to TEXT's size.  A
// handle that holds no string ends the run through WOE(0).
void SSGET(int n, std::string& text);
// The string of handle N as a text of LEN characters (SSGET).
std::string SSGETF(int n, int len);
// Whether handles N1 and N2 both hold strings and the two are equal (same
// length, same characters); a bad or free handle gives false.
bool SSEQ(int n1, int n2);
// Frees handle N and sets N := 0.  0, the permanent handle 1 and a free
// handle are left alone (N keeps its value); N outside 0..100 ends the run
// through WOE(0).  The characters stay until the next compaction.
void SSDEL(int& n);
// Compacts the area: the strings move down in their order, each handle
// keeps its number; LAST := the position before the next free one.
void SSPACK(int& last);
// The plotter borrows the top of the store as scratch: lower LASTCL by
// COUNT characters, and restore it afterwards (followed by SSPACK).
int sslower(int count);  // returns the first borrowed position
void ssrestore();
// Where handle N's string lies (0, 0 when it is free), the next free
// position and the current limit; the character at POS (diagnostics, tests).
void sspos(int n, int& beg, int& end, int& next, int& lastcl);
char sschar(int pos);
