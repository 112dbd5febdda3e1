// DBS instrument constants: the factor that turns the counts of digitally
// recorded data into cm/sec/sec, from the data file's header or else from
// the station's DBS file of instrument constants, or built-in defaults.
#pragma once

#include <string>
#include <string_view>

// The plotter's entry: settles coil constant, gain and counts per volt
// (RMARK where the header lacks one), reports them on LUNMSG indented by
// NIND, and gives FACTOR.  NAME (the data file's full name) becomes the DBS
// file's name when that file is consulted.  ITYPE: instrument type, in/out.
void DBSCNV(int nind, int lunmsg, float rmark, float coil, float gain, float cpv, std::string& name, int& itype,
            float& factor);

// The name of the DBS file that the lookup consults for the data file NAME
// (a full file specification); "" when NAME has no extension.
std::string dbs_file_name(std::string_view name);

// The body, with the file on unit IU; ISRCG the gain's source; LNFREQ and
// LDAMP whether natural frequency and damping take part.
void DBSGET(int nind, int lunmsg, int iu, std::string& name, int& itype, float rmark, float& factor, int& isrcg,
            float& gain, float& coil, float& cpv, bool lnfreq, float& nfreq, bool ldamp, float& damp);

// Reads the open DBS file on IU for event time TEVT (days) and component
// KCOMP.  ISTAT: 0 found, 1 before the first period, 2 after the last, -1
// unreadable.
void DBSRDH(int iu, int& istat, float tevt, int kcomp, int& itype, float& coil, float& gain, float& cpv, float& nfreq,
            float& damp);

// Settles constant INDEX (1..5): VALUE from the header, else DBSVAL (from
// the DBS file when ISTAT is 0, else a default); ISRC its source; one list
// line on IU when IU > 0.
void DBSLST(int iu, const std::string& prefix, int index, float& value, float dbsval, int istat, float rmark,
            int& isrc);

// The factor for a real header block RHDR (128 reals); CONST := gain, coil
// constant, counts per volt, natural frequency, damping as settled.
float DBSHDR(int nind, int lunmsg, int iu, std::string& name, int& itype, const float* rhdr, bool lnfreq, bool ldamp,
             float* cnst, int& isrcg);
// DBSHDR with the report indented by 4.
float DBSHD4(int lunmsg, int iu, std::string& name, int& itype, const float* rhdr, bool lnfreq, bool ldamp, float* cnst,
             int& isrcg);

// The factor with the natural frequency given as its PERIOD (LPERIOD), and
// the position IREC/IPOS turned from 256-value into 128-value records.
float DBSAT(int lunmsg, int iu, int imark, float rmark, float& coil, float& gain, float& cpv, float& period,
            bool lperiod, float& damp, bool ldamp, std::string& name, int& itype, int& irec, int& ipos);
// DBSAT's turn of the position: IREC and IPOS (an IPOS equal to IMARK
// standing for 256) of a 256-value record become those of 128-value records.
void DBSREC(int imark, int& irec, int& ipos);
