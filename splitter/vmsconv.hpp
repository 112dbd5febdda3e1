// Conversion of file names and source lines between VAX/VMS and PC/DOS.
#pragma once

#include <string>
#include <string_view>

// Name conversion.  OUT receives the converted name, cut or blank-padded to
// OUT's size; CHANGED tells whether it differs from IN.  STATUS: 0 converted
// (possibly unchanged), 1 the name holds no ".", 2 (VX2PC only) no "." and
// the form of a text-library module reference such as LIB(MOD$X).
// VAX/VMS to PC/DOS: the name cut to 8 characters before the ".", the
// extension to 3 (a version number dropped); COM, BAT, LNK, MAK, OUT and
// WRK become VXC, VXB, VXL, VXM, VXO and VXW.
void VX2PC(std::string& OUT, std::string_view IN, bool& CHANGED, int& STATUS);
// PC/DOS to VAX/VMS: the extension cut to 3 characters; BAT, MAK, INC, OUT
// and WRK become PCB, PCM, PCI, PCO and PCW.
void PC2VX(std::string& OUT, std::string_view IN, bool& CHANGED, int& STATUS);

// The source-line rules of the copy loop.  LINE is the whole line, blank-
// padded to at least 132 characters.

// VAX/VMS to PC/DOS: a SAVE statement (column 7 or later, "SAVE " or
// "save ", no "=" after it) becomes the comment line "c ### save ...".
void save_rule(std::string& line);

// PC/DOS to VAX/VMS: a "c ### save " comment line becomes a SAVE statement
// again ("      save ").
void save_restore_rule(std::string& line);

// VAX/VMS to PC/DOS: the file name of an INCLUDE statement is converted
// like a subfile name and a "/" qualifier is dropped.  KEEPCMT keeps the
// "!" comment.  Returns false for a line that is the format error.
bool include_rule(std::string& line, bool keepcmt);
