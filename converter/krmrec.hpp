// The converter's header records: what the header readers learn about one
// time series, carried to the SMC header writer, and the shared scratch
// line.  One set exists for the whole run, in the run context that the main
// program makes and hands to the routines that read or write them.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kIntNull = -32768;
inline constexpr float kRealNull = 1.7E+38f;

// /HDRCOM/: numeric header fields.
struct HdrCom {
  int JDAY = kIntNull, IYEAR = kIntNull, IHOUR = kIntNull, IMINUT = kIntNull, ISECND = kIntNull, IFRSEC = kIntNull,
      ISTANO = kIntNull, ISERNO = kIntNull;
  float STALAT = kRealNull, STALON = kRealNull, EQLAT = kRealNull, EQLON = kRealNull;
  int IVERT = kIntNull, IHORIZ = kIntNull;
  float TPERIO = kRealNull, TDAMP = kRealNull, TSENS = kRealNull, EQMAG = kRealNull;
  int MAGSLT = kIntNull;
  float EPIDST = kRealNull, EQDEPT = kRealNull;
  float FBANDS[4] = {kRealNull, kRealNull, kRealNull, kRealNull};
  // The record's duration in seconds from the text header, 0.0 when it is
  // not given.  No SMC field holds it: the header tests read it.
  float RECDUR = 0.0f;
  bool UNITOK[3] = {false, false, false};
};

// /TXTCOM/: text header fields, blank-padded to their declared lengths.
struct TxtCom {
  std::string EQNAME = std::string(30, ' ');
  std::string STANAM = std::string(30, ' ');
  std::string STACOD = std::string(10, ' ');
  std::string AGENCY = std::string(30, ' ');
  std::string INSTYP = std::string(10, ' ');
  std::string YEARTX = std::string(8, ' ');
  std::string TIMETX = std::string(8, ' ');
  std::string PKACTX = std::string(8, ' ');
  std::string MMAGTX = std::string(8, ' ');
  std::string MLMGTX = std::string(8, ' ');
  std::string MSMGTX = std::string(8, ' ');
  std::string DISTTX = std::string(8, ' ');
  std::string COMPTX = std::string(8, ' ');
  std::string MONTTX = std::string(4, ' ');
  std::string DAYTX = std::string(4, ' ');
  std::string TZONTX = std::string(4, ' ');
};

// /SMCCOM/: the SMC headers of the current output file; IHDR[k-1] is slot k.
struct SmcCom {
  int IHDR[48];
  float RHDR[50];
  SmcCom() {
    for (int& v : IHDR) v = kIntNull;
    for (float& v : RHDR) v = kRealNull;
  }
};

// /LINCOM/: the converter's scratch line.
struct LinCom {
  std::string LINTXT = std::string(132, ' ');
};

// The converter's run context: the header records of the series being
// converted and the scratch line.  A series that follows without a full
// header inherits the records of the one before.
struct KrmContext {
  HdrCom hdr;
  TxtCom txt;
  SmcCom smc;
  LinCom lin;
};

// Resets the three header records of CTX for a new header (the scratch line
// stays).
void SMCNUL(KrmContext& ctx, int inull, float rnull);

// Names the input file, as typed on the command line, for the lines on
// standard error about the input; an empty NAME names none.
void set_input_name(std::string_view name);

// One line on standard error about the input file: its name (when one is
// set) and ": ", then TEXT; with LINE above 0, "line LINE: " before TEXT.
void tell_input(int line, std::string_view text);
