/* Statements of Wavefront MTL files. The first syntax error ends the parse. */
%define api.pure full
%define api.prefix {qvmtl}
%define api.value.type {SqvScanValue}
%parse-param {CqvMtlParser& parser}
%lex-param {CqvMtlParser& parser}

%code requires {
#include "converters/importer/SqvScanValue.h"
class CqvMtlParser;
}

%code {
#include "converters/importer/CqvMaterialParsed.h"
#include "converters/importer/CqvMtlParser.h"

#include <memory>
#include <string>

static int qvmtllex(QVMTLSTYPE* value, CqvMtlParser& parser)
{
    return parser.NextToken(value);
}

static void qvmtlerror(CqvMtlParser& parser, const char* message)
{
    parser.ReportError(message);
}

#define T (*parser.GetTarget())
#define READ T.OnStatementRead(parser.GetLine())

// Takes the word over from the token.
static std::string Take(std::string* text)
{
    std::unique_ptr<std::string> owned(text);
    return *owned;
}

// The switches of the texture options take "on" or "off".
static bool IsSwitch(const std::string& word)
{
    std::string lower;
    for (char c : word)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "on" || lower == "off";
}
}

%token INTEGER REAL WORD QUOTE EOL
%token KW_NEWMTL KW_KA KW_KD KW_KS KW_TF KW_SPECTRAL KW_XYZ KW_ILLUM KW_D KW_HALO KW_NS KW_SHARPNESS KW_NI
%token KW_MAP_KA KW_MAP_KD KW_MAP_KS KW_MAP_NS KW_MAP_D KW_MAP_AAT KW_DECAL KW_BUMP
%token OPT_BLENDU OPT_BLENDV OPT_BM OPT_CC OPT_CLAMP OPT_IMFCHAN OPT_MM OPT_O OPT_S OPT_T OPT_TEXRES

%destructor { delete $$.text; } WORD

%%

file
    : %empty
    | file line
    ;

line
    : EOL
    | statement
    ;

statement
    : KW_NEWMTL WORD EOL                                { T.OnNewMaterial(Take($2.text)); READ; }
    | KW_KA number number number EOL                    { T.OnAmbientColor($2.real, $3.real, $4.real); READ; }
    | KW_KD number number number EOL                    { T.OnDiffuseColor($2.real, $3.real, $4.real); READ; }
    | KW_KS number number number EOL                    { T.OnSpecularColor($2.real, $3.real, $4.real); READ; }
    | colorKeyword KW_SPECTRAL WORD number EOL           { delete $3.text; READ; }
    | colorKeyword KW_XYZ number number number EOL      { READ; }
    | KW_TF number number number EOL                    { READ; }
    | KW_ILLUM INTEGER EOL                              { T.OnIllumination($2.integer); READ; }
    | KW_D number EOL                                   { READ; }
    | KW_D KW_HALO number EOL                           { READ; }
    | KW_NS number EOL                                  { READ; }
    | KW_NI number EOL                                  { READ; }
    | KW_SHARPNESS INTEGER EOL                          { READ; }
    | KW_MAP_KA options WORD EOL                        { T.OnAmbientMap(Take($3.text)); READ; }
    | KW_MAP_KD options WORD EOL                        { T.OnDiffuseMap(Take($3.text)); READ; }
    | KW_MAP_KS options WORD EOL                        { T.OnSpecularMap(Take($3.text)); READ; }
    | otherMap options WORD EOL                         { delete $3.text; READ; }
    | KW_MAP_AAT switch EOL                             { READ; }
    /* Statements this reader does not take (Ke, Tr, Pr, map_Bump, disp, ...)
       are passed over whole: common writers put them in every material. */
    | WORD anything EOL                                 { delete $1.text; READ; }
    ;

anything
    : %empty
    | anything anyToken
    ;

anyToken
    : INTEGER | REAL | QUOTE
    | WORD                                              { delete $1.text; }
    | KW_NEWMTL | KW_KA | KW_KD | KW_KS | KW_TF | KW_SPECTRAL | KW_XYZ | KW_ILLUM | KW_D | KW_HALO
    | KW_NS | KW_SHARPNESS | KW_NI | KW_MAP_KA | KW_MAP_KD | KW_MAP_KS | KW_MAP_NS | KW_MAP_D
    | KW_MAP_AAT | KW_DECAL | KW_BUMP
    | OPT_BLENDU | OPT_BLENDV | OPT_BM | OPT_CC | OPT_CLAMP | OPT_IMFCHAN | OPT_MM | OPT_O | OPT_S
    | OPT_T | OPT_TEXRES
    ;

colorKeyword
    : KW_KA
    | KW_KD
    | KW_KS
    | KW_TF
    ;

otherMap
    : KW_MAP_NS
    | KW_MAP_D
    | KW_DECAL
    | KW_BUMP
    ;

number
    : INTEGER                                           { $$.real = $1.integer; }
    | REAL                                              { $$.real = $1.real; }
    ;

options
    : %empty
    | options option
    ;

option
    : OPT_BM number
    | OPT_MM number number
    | OPT_O number number number
    | OPT_S number number number
    | OPT_T number number number
    | OPT_TEXRES number
    | OPT_IMFCHAN WORD                                  { delete $2.text; }
    | OPT_BLENDU switch
    | OPT_BLENDV switch
    | OPT_CC switch
    | OPT_CLAMP switch
    ;

switch
    : WORD                                              { const bool ok = IsSwitch(*$1.text); delete $1.text; if (!ok) YYERROR; }
    ;

%%
