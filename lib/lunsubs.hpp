// Logical-unit pool, message unit and library start-up.
#pragma once

#include <string>

void LIBINI(int& nlun, int& in, int& imsg, int& maxss, int& maxch);
void SETMSU(int iu);
void MSGUNT(int& iu);
int MSGUNT();  // the message unit as a value
void LUNINI(int n, int& in, int& imsg);
void GETLUN(int& iu);
void GETLNK(int& iu, const char* kind);  // KIND: a 3-character word
void RELLUN(int& iu);
void RELLNK(int& iu, std::string& kind);  // KIND out: 3 characters
int pool_unit(int i);  // entry i of the pool (1-based), for tests
int pool_size();
