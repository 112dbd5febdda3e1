// Opening files by kind, status and access word; direct-access records.
#include "lib/opnfil.hpp"

#include <cstdint>

#include "lib/bbformat.hpp"
#include "lib/filenames.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"

namespace {

// The name handed to the platform: from NAMBEG on.
std::string_view platform_name(std::string_view name) {
  // NAMBEG counts from 1, hence b - 1: "  []A.B" gives 5 and substr(4) is "A.B". It gives 0 for an
  // all-blank name, which goes on unchanged.
  int b = NAMBEG(name);
  if (b <= 0) return name;
  return name.substr(static_cast<std::size_t>(b - 1));
}

// TEXT without its trailing blanks (Fortran compares blank-padded).
std::string_view unpadded(std::string_view text) {
  // Blanks are dropped at the end only, so " DEL" does not compare equal to "DEL".
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// A failed open that has no status path: the framed report, then the run ends.
[[noreturn]] void open_failed(int status) {
  // The error number has to be written first, because WOE(-2) does not come back.
  ERRNUM(status);
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

// NAME(K:K+3) blank-padded beyond the end of NAME.
std::string four_from(std::string_view name, int k) {
  // K counts from 1. Positions outside NAME yield blanks, so the result has four characters
  // whatever NAME's length: "PROG.EX" with K = 5 gives ".EX ", which is not ".EXE".
  std::string s;
  for (int i = k; i < k + 4; ++i)
    s += (i >= 1 && i <= static_cast<int>(name.size())) ? name[static_cast<std::size_t>(i - 1)] : ' ';
  return s;
}

// How a NEW file is opened: emptied for writing, kept as it is (the trial
// open), or written whole under a temporary name.
enum class NewFile { Empty, Keep, Whole };

// Shared body of the four OPNFIL entries, which differ in how alone. The order of the tests is
// part of the behaviour: a bad word ends the run even for a name that would be refused, and a
// refused name returns 2 even in mode 0.
void opnfil_impl(int iu, std::string_view name, std::string_view kind, std::string_view status, std::string_view access,
                 int mode, int& iostat, NewFile how) {
  // Comparing exactly three characters makes "OldFile" an OLD but "RONLY" no access word, since it
  // becomes "RON" and not "RO ".
  const std::string k3 = code_word(kind), s3 = code_word(status), a3 = code_word(access);
  const bool ro = (a3 == "RO "), rw = (a3 == "RW ");
  const bool isNew = (s3 == "NEW"), isOld = (s3 == "OLD");
  if (!ro && !rw) WOE(0);
  if (!isNew && !isOld) WOE(0);
  if (k3 != "SFF" && k3 != "SUF" && k3 != "BBF" && k3 != "IOM" && k3 != "TSK") WOE(0);
  if (ro && isNew) WOE(0);

  iostat = 0;
  const int k = FNEXTP(name);
  if (k == 0) {
    iostat = 2;
    return;
  }
  const std::string ext = four_from(name, k);
  if (ext == ".TSK" || ext == ".EXE") {
    iostat = 2;
    return;
  }

  plat::OpenRequest req;
  // NEW is asked as UNKNOWN: an existing file is reused, emptied first so
  // that nothing of its old contents survives.  The trial open keeps it.
  req.disp = isNew ? plat::Disp::Unknown : plat::Disp::Old;
  // An OLD file is not truncated, even with RW; its contents stay until records are written.
  req.truncate = isNew && how != NewFile::Keep;
  req.whole = isNew && how == NewFile::Whole;
  req.readonly = ro;
  bool refused = false;
  if (k3 == "SFF") {
    req.form = plat::Form::Formatted;
  } else if (k3 == "SUF") {
    req.form = plat::Form::Unformatted;
  } else if (k3 == "BBF") {
    req.form = plat::Form::Direct;
  } else if (k3 == "IOM") {
    req.form = plat::Form::Stream;
    // A byte stream is granted for RO with OLD in a nonzero mode; everything else goes to the
    // refusal below.
    refused = !(ro && isOld && mode != 0);
  } else {  // TSK: accepted, never opened
    // Returns before plat::open with iostat still 0, so the file need not exist and the unit stays
    // closed.
    if (ro && isOld && mode != 0) return;
    refused = true;
  }
  if (refused) {
    // Mode 0 promises its caller no status, so a refusal has to end the run here.
    if (mode == 0) WOE(0);
    iostat = 2;
    return;
  }

  // s is the platform's own status. The error reports take it as it is, while the caller gets
  // IOERR(s): a missing file is reported as 6416 and returned as -1.
  const int s = plat::open(iu, platform_name(name), req);
  if (mode == 0) {
    if (s != 0) open_failed(s);
    return;
  }
  if (s != 0 && mode == 2) ERRRPT(s, false, -1);
  iostat = IOERR(s);
}

}  // namespace

std::string code_word(std::string_view word) {
  std::string w(word.substr(0, word.size() < 3 ? word.size() : 3));
  // Padding follows the cut, so the result has length 3 for an empty word too.
  w.resize(3, ' ');
  for (char& c : w)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return w;
}

void OPNFIL(int iu, std::string_view name, std::string_view kind, std::string_view status, std::string_view access,
            int mode, int& iostat) {
  opnfil_impl(iu, name, kind, status, access, mode, iostat, NewFile::Empty);
}

void OPNFLX(int iu, std::string_view name, std::string_view kind, std::string_view status, std::string_view access,
            int mode, int& iostat) {
  opnfil_impl(iu, name, kind, status, access, mode, iostat, NewFile::Empty);
}

void opnfil_trial(int iu, std::string_view name, std::string_view kind, std::string_view status,
                  std::string_view access, int mode, int& iostat) {
  opnfil_impl(iu, name, kind, status, access, mode, iostat, NewFile::Keep);
}

void opnfil_whole(int iu, std::string_view name, std::string_view kind, std::string_view status,
                  std::string_view access, int mode, int& iostat) {
  opnfil_impl(iu, name, kind, status, access, mode, iostat, NewFile::Whole);
}

void OPNDA(int iu, std::string_view name, int /*nrec*/, std::string_view status, std::string_view access, int& iostat) {
  const std::string s3 = code_word(status), a3 = code_word(access);
  if (s3 != "NEW" && s3 != "OLD" && s3 != "IFE" && s3 != "EXT") WOE(0);
  // EXT returns before the access word and the unit number are looked at, so neither can end the
  // run for it.
  if (s3 == "EXT") {
    iostat = 0;
    return;
  }
  const bool ro = (a3 == "RO ");
  if (!ro && a3 != "RW ") WOE(0);
  if (iu <= 0) WOE(0);

  plat::OpenRequest req;
  req.form = plat::Form::Direct;
  if (s3 == "NEW") {
    // An old, larger file must not leave stale records behind the new ones.
    req.disp = plat::Disp::Unknown;
    // The access word is not carried into the request here: NEW with RO opens a file that can be
    // written.
    req.truncate = true;
  } else {
    req.disp = plat::Disp::Old;
    req.readonly = ro;
  }
  int s = plat::open(iu, platform_name(name), req);
  if (s != 0 && s3 == "IFE") {
    // A fresh request, without the readonly flag of the first: a file just created for IFE takes
    // records even when the access word is RO. The status returned is then that of this second
    // open.
    plat::OpenRequest create;
    create.form = plat::Form::Direct;
    create.disp = plat::Disp::Unknown;
    s = plat::open(iu, platform_name(name), create);
  }
  iostat = IOERR(s);
}

namespace {

enum class Direction { Read, Write };

Direction da_direction(std::string_view mode) {
  std::string_view m = unpadded(mode);
  if (m == "READ" || m == "read") return Direction::Read;
  if (m == "WRITE" || m == "write") return Direction::Write;
  // Mixed case such as "Read" ends up here, before a record is touched.
  WOE(0);
  return Direction::Read;  // not reached
}

}  // namespace

void DAIO(int iu, std::string_view mode, int irec, int nrec, std::int32_t* buf, int& iostat) {
  const Direction dir = da_direction(mode);
  if (irec <= 0 || nrec <= 0) WOE(0);
  iostat = 0;
  std::uint8_t bytes[plat::kRecordBytes];
  for (int k = 0; k < nrec; ++k) {
    // A record fills kRecordBytes / 4 = 128 words, so k = 2 starts at buf[256]. The cast comes
    // before the product to keep it out of int range limits.
    std::int32_t* words = buf + static_cast<std::ptrdiff_t>(k) * (plat::kRecordBytes / 4);
    int s;
    if (dir == Direction::Read) {
      s = plat::da_read(iu, irec + k, bytes);
      // Words are converted after a good read only, so the record that fails leaves its part of
      // buf as it was.
      if (s == 0) {
        for (int j = 0; j < plat::kRecordBytes / 4; ++j) words[j] = bbf::bytes_to_word(bytes + 4 * j);
      }
    } else {
      // Going through bytes fixes the order in the file whatever the byte order of the machine.
      for (int j = 0; j < plat::kRecordBytes / 4; ++j) bbf::word_to_bytes(words[j], bytes + 4 * j);
      s = plat::da_write(iu, irec + k, bytes);
    }
    if (s != 0) {
      iostat = IOERR(s);
      return;
    }
  }
}

void DAIOC(int iu, std::string_view mode, int irec, int nrec, std::string& text, int& iostat) {
  const Direction dir = da_direction(mode);
  if (irec <= 0 || nrec <= 0) WOE(0);
  iostat = 0;
  std::uint8_t bytes[plat::kRecordBytes];
  for (int k = 0; k < nrec; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * plat::kRecordBytes;
    // Tested record by record, so earlier records have already moved when a short TEXT ends the
    // run. With 700 characters and two records, the first 512 are transferred, then 512 + 512 >
    // 700. TEXT is not resized.
    if (at + plat::kRecordBytes > text.size()) WOE(0);
    int s;
    if (dir == Direction::Read) {
      s = plat::da_read(iu, irec + k, bytes);
      if (s == 0)
        for (int j = 0; j < plat::kRecordBytes; ++j)
          text[at + static_cast<std::size_t>(j)] = static_cast<char>(bytes[j]);
    } else {
      for (int j = 0; j < plat::kRecordBytes; ++j)
        bytes[j] = static_cast<std::uint8_t>(text[at + static_cast<std::size_t>(j)]);
      s = plat::da_write(iu, irec + k, bytes);
    }
    if (s != 0) {
      iostat = IOERR(s);
      return;
    }
  }
}

void CLSDEL(int iu, std::string_view disp) {
  std::string_view d = unpadded(disp);
  // Any other word, mixed case included, means keep.
  const bool del = (d == "DEL" || d == "DELETE" || d == "del" || d == "delete");
  const int s = plat::close(iu, del);
  if (s != 0) plat::fatal_io(s);
}

bool DAEXTN(int /*iu*/) { return true; }

int NAMBEG(std::string_view name) {
  int b = NBFRST(name);
  // One "[]" is passed over, and only directly at the first nonblank; "[A]B.C" stays at 1. A NAME
  // of just "[]" gives 3, for which platform_name's substr(2) is empty but still in range.
  if (b > 0 && name.substr(static_cast<std::size_t>(b - 1)).starts_with("[]")) b += 2;
  return b;
}

void OPNDAU(int iu, std::string_view name, int /*k*/) {
  plat::OpenRequest req;
  req.form = plat::Form::Direct;
  // Without truncate, the records of an existing file are kept.
  req.disp = plat::Disp::Unknown;
  const int s = plat::open(iu, platform_name(name), req);
  if (s != 0) open_failed(s);
}
