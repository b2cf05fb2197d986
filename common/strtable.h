// strtable.h - the message texts shared by the four programs, exactly as they are shown.
#pragma once

inline constexpr char StartNotFound[] = ";start(...) Not Found";  // starting file has no node
inline constexpr char FileNotFound[] = "File Not Found";          // starting file not found
inline constexpr char FileIOError[] = "File I/O error";           // starting file unreadable
inline constexpr char EndNotFound[] = ";End(...) Missing";        // node without its end line
inline constexpr char NotFound[] = "Not Found";                   // title word: missing file/node
inline constexpr char NotAuthorized[] = "Not Authorized to View This";  // access refused
inline constexpr char NodeNotFoundColon[] = "Node Not Found: ";   // Print All report
inline constexpr char FileNotFoundColon[] = "File Not Found: ";   // Print All report
inline constexpr char FileColon[] = "File: ";                     // Print All report
inline constexpr char SearchArgNotFound[] = "Search Argument Not Found\n";  // search, ends in LF
inline constexpr char PathStatement[] =
    "Error in locating the program using your PATH statement";    // start-up
inline constexpr char RequiredFonts[] =
    "System Monospaced Fonts are required for this program";      // window creation
inline constexpr char ExeExtension[] = ".exe";                    // shell program extension
inline constexpr char NewLine[] = "\r\n";                         // joins lines; printed output
