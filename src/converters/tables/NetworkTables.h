// The record passes that turn the suite's network files into comma-separated
// node and link tables: word-tag records, three-column records and the two
// sections of a Pajek network. They read from a stream standing at the file's
// header line and write the tables' header lines and records, nothing else
// (no byte-order mark, no files), so the converter functions, OrdmeshExport
// and fuzz targets share one copy.
#ifndef CORVANE_CONVERTERS_TABLES_NETWORKTABLES_H
#define CORVANE_CONVERTERS_TABLES_NETWORKTABLES_H

#include <istream>
#include <ostream>
#include <string>

#include "utils/PajekReader.h"

// A word-tag file (header line, then word, id and frequency per record) as a
// node table: "ID1,idlabel,Idx,Frequency", "BEGIN DATA,", then id, word, id,
// frequency with every token copied unchanged.
void writeWordTagTable(std::istream& in, std::ostream& table);

// Any file of three-column records after a header line (pair or pair-tag
// file) as a link table: "ID1,ID2,FREQ", "BEGIN DATA,,", then the three tokens
// in the order read.
//
// Both read three tokens at a time whatever the line breaks, and write a
// record only when the third token is there, so an incomplete last record is
// dropped and a missing column shifts the records after it.
void writeThreeColumnTable(std::istream& in, std::ostream& table);

// A Pajek network as a node table ("ID1,idlabel", "BEGIN DATA,", number and
// label) and a link table ("ID1,ID2,FREQ", "BEGIN DATA,,", source, target,
// weight). Labels and the numbers of arcs lose their ASCII punctuation (the
// quotes around labels among it); weights are copied, and an arc line without
// one gives a record with an empty weight. A vertex number is written as it
// stands, so one that holds punctuation is refused (pajekTableVertex). A null
// table is not wanted: its records are read through and nothing is written
// for it. The network is read a line at a time (corvane::PajekReader): the
// "*Arcs" or "*Edges" line ends the vertices, whatever the "*Vertices" line
// claims, and a faulty line spoils only its own record. A section of another
// kind, and a vertex number refused or given twice, throw parsing_error with
// part of the tables written: callers keep them from files until the whole
// network is read.
void writePajekTables(std::istream& in, std::ostream* nodes, std::ostream* links);

// The vertex a number of a vertex line names in the node table: its id, the
// number as written (one of digits alone by its value, so 7 and 007 are one
// vertex given twice). A number with ASCII punctuation is refused: without it
// "+1", "-1" and "1." would be id 1, "1.0" id 10.
corvane::VertexNumber pajekTableVertex(const std::string& number);

#endif
